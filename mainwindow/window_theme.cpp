/*
 * Applies a built-in theme through the carried library, after writing the library's file into the
 * program folder when absent.
 */
#include "mainwindow/window_theme.h"

#include "assets/themes.h"
#include "mainwindow/theme_binding.h"
#include "platform/gui/whole_files.h"

void ApplyWindowTheme(int n) {
  EnsureThemeLibrary();
  const std::span<const std::uint8_t> stored = assets::ThemeFile(n);  // empty outside 1..kThemeCount
  const ByteArray theme(stored.begin(), stored.end());
  // An empty theme, from an n outside the range, is passed as a null pointer with size 0.
  SkinH_AttachRes(theme.empty() ? nullptr : theme.data(), static_cast<int>(theme.size()), "", 0,
                  0, 0);
}

void EnsureThemeLibrary() { EnsureThemeLibraryIn(ProgramFolder()); }

void EnsureThemeLibraryIn(const Text& folder) {
  const Text path = folder + "/" + kThemeLibraryFileName;
  // An existing file of that name, whatever its contents, stops the write here.
  if (FileExists(path)) return;
  const std::span<const std::uint8_t> library = assets::ThemeLibraryBytes();
  // Neither result matters: the theme is attached through the library carried in memory.
  WriteWholeFile(path, ByteArray(library.begin(), library.end()));
  // Runs even when the write failed, and its result is ignored as well.
  SetFileAttributes(path, FILE_ATTRIBUTE_HIDDEN);
}
