/*
 * Forwards each theme attach to one library, loaded from the carried bytes at first call and kept.
 */
#include "mainwindow/theme_binding.h"

#include "assets/themes.h"

int SkinH_AttachRes(const unsigned char* data, int size, const char* password, int a, int b,
                    int c) {
  static const ThemeLibrary library = LoadThemeLibrary(assets::ThemeLibraryBytes());
  return library.Attach(data, size, password, a, b, c);
}
