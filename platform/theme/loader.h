#pragma once
// The loader of the theme kit: binds SkinH_AttachRes in a copy of the theme library.
//
// The library is loaded straight from bytes in memory (the program hands over the library it
// carries; mainwindow/theme_binding.h): the file "SkinH_EL.dll" that the start-up writes into the
// program's folder when none is there is never read or loaded, so whatever lies there (an older
// build's library, another program's file) can neither run code in this process nor keep the
// theme from being applied.
#include <dlfcn.h>

#include <cstdint>
#include <span>

#include "platform/theme/skin_attach.h"
#include "platform/win32/owner.h"

inline constexpr char kThemeLibraryFileName[] = "SkinH_EL.dll";

// SkinH_AttachRes's result when the theme library could not be bound; the library's own results
// are in platform/theme/skin_attach.h (kThemeApplied 0 on success).
inline constexpr int kThemeLibraryNotLoaded = -1;

// One loaded copy of the theme library; unloaded when destroyed.
class ThemeLibrary {
 public:
  bool loaded() const { return attach_ != nullptr; }
  // Calls the library's SkinH_AttachRes, or returns kThemeLibraryNotLoaded.
  int Attach(const unsigned char* data, int size, const char* password, int a, int b,
             int c) const;

 private:
  friend ThemeLibrary LoadThemeLibrary(std::span<const std::uint8_t>);
  Owner<void*, dlclose> handle_;
  SkinAttachFunction attach_ = nullptr;
};

// Loads the shared object held in bytes, from memory (a sealed in-memory file, so nothing can
// change the code between the copy and the load). Not loaded when the system loader refuses it
// or it lacks SkinH_AttachRes. Each call loads afresh.
ThemeLibrary LoadThemeLibrary(std::span<const std::uint8_t> bytes);
