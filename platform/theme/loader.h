#pragma once
// The program's side of the theme kit: binds the theme library's SkinH_AttachRes in the library's
// file "SkinH_EL.dll" and calls it.
//
// A file of that name is loaded only when its bytes are exactly the library that this program
// carries (assets::ThemeLibraryBytes()): the file is read once into memory, compared, and that
// same memory is what gets loaded, so nothing between the check and the load can swap the code.
// A missing, foreign or unreadable file loads nothing, applies no theme and is left untouched.
//
// How the start-up code uses it:
//   1. write assets::ThemeLibraryBytes() to ThemeLibraryPath(program's folder) when no file is
//      there (and hide it);
//   2. const auto theme = assets::ThemeFile(13);
//      SkinH_AttachRes(theme.empty() ? nullptr : theme.data(), static_cast<int>(theme.size()),
//                      "", 0, 0, 0);
#include <QString>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/theme/skin_attach.h"

inline constexpr char kThemeLibraryFileName[] = "SkinH_EL.dll";

// SkinH_AttachRes's result when the theme library could not be bound; the library's own results
// are in platform/theme_kit/skin_attach.h (kThemeApplied 0 on success).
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
  struct Unloader {
    void operator()(void* handle) const;
  };
  ThemeLibraryStatus status_ = ThemeLibraryStatus::Missing;
  std::unique_ptr<void, Unloader> handle_;
  SkinAttachFunction attach_ = nullptr;
};

// Loads "SkinH_EL.dll" from folder when its bytes equal builtIn. Each call loads afresh.
ThemeLibrary LoadThemeLibrary(const QString& folder, std::span<const std::uint8_t> builtIn);

// The program's binding: at its first call, loads the library from the program's folder
// (QCoreApplication::applicationDirPath()) against the built-in bytes and keeps it, or keeps the
// failure, for the rest of the process; then passes the call on.
int SkinH_AttachRes(const unsigned char* data, int size, const char* password, int, int, int);
