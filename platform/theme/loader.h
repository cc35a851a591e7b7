#pragma once
// The loader of the theme kit: binds the theme library's SkinH_AttachRes in the library's file
// "SkinH_EL.dll".
//
// A file of that name is loaded only when its bytes are exactly the library that the program
// carries (handed in as builtIn): the file is read once into memory, compared, and that same
// memory is what gets loaded, so nothing between the check and the load can swap the code.
// A missing, foreign or unreadable file loads nothing, applies no theme and is left untouched.
// The program's own binding (which bytes, which folder) is mainwindow/theme_binding.h.
#include <dlfcn.h>

#include <QString>
#include <cstdint>
#include <span>

#include "platform/theme/skin_attach.h"
#include "platform/win32/owner.h"

inline constexpr char kThemeLibraryFileName[] = "SkinH_EL.dll";

// SkinH_AttachRes's result when the theme library could not be bound; the library's own results
// are in platform/theme/skin_attach.h (kThemeApplied 0 on success).
inline constexpr int kThemeLibraryNotLoaded = -1;

enum class ThemeLibraryStatus {
  Loaded,
  Missing,       // no file of that name, or not a regular file
  Unreadable,    // could not be opened or read
  Foreign,       // its bytes differ from the built-in library's
  LoadFailed,    // the system loader refused it, or it lacks SkinH_AttachRes
};

// folder + '/' + "SkinH_EL.dll"; folder without a trailing separator.
QString ThemeLibraryPath(const QString& folder);

// One loaded copy of the theme library; unloaded when destroyed.
class ThemeLibrary {
 public:
  ThemeLibraryStatus status() const { return status_; }
  // Calls the library's SkinH_AttachRes, or returns kThemeLibraryNotLoaded.
  int Attach(const unsigned char* data, int size, const char* password, int a, int b,
             int c) const;

 private:
  friend ThemeLibrary LoadThemeLibrary(const QString&, std::span<const std::uint8_t>);
  ThemeLibraryStatus status_ = ThemeLibraryStatus::Missing;
  Owner<void*, dlclose> handle_;
  SkinAttachFunction attach_ = nullptr;
};

// Loads "SkinH_EL.dll" from folder when its bytes equal builtIn. Each call loads afresh.
ThemeLibrary LoadThemeLibrary(const QString& folder, std::span<const std::uint8_t> builtIn);
