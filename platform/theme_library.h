#pragma once
// The program's side of the theme kit: binds the theme library's SkinH_AttachRes and calls it.
//
// The library is always the one this program carries (assets::ThemeLibraryBytes()), loaded
// straight from those bytes in memory. The file "SkinH_EL.dll" that the start-up writes into the
// program's folder when none is there is never read or loaded: whatever lies there (an older
// build's library, another program's file) can neither run code in this process nor keep the
// theme from being applied.
//
// How the start-up code uses it:
//   1. write assets::ThemeLibraryBytes() to the program's folder + '/' + kThemeLibraryFileName
//      when no file is there (and hide it);
//   2. const auto theme = assets::ThemeFile(13);
//      SkinH_AttachRes(theme.empty() ? nullptr : theme.data(), static_cast<int>(theme.size()),
//                      "", 0, 0, 0);
#include <cstdint>
#include <memory>
#include <span>

#include "platform/theme_kit/skin_attach.h"

inline constexpr char kThemeLibraryFileName[] = "SkinH_EL.dll";

// SkinH_AttachRes's result when the theme library could not be bound; the library's own results
// are in platform/theme_kit/skin_attach.h (kThemeApplied 0 on success).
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
  struct Unloader {
    void operator()(void* handle) const;
  };
  std::unique_ptr<void, Unloader> handle_;
  SkinAttachFunction attach_ = nullptr;
};

// Loads the shared object held in bytes, from memory (a sealed in-memory file, so nothing can
// change the code between the copy and the load). Not loaded when the system loader refuses it
// or it lacks SkinH_AttachRes. Each call loads afresh.
ThemeLibrary LoadThemeLibrary(std::span<const std::uint8_t> bytes);

// The program's binding: at its first call, loads the built-in library and keeps it (or keeps
// the failure) for the rest of the process; then passes the call on.
int SkinH_AttachRes(const unsigned char* data, int size, const char* password, int, int, int);
