#pragma once
// The window theme: the theme library's file in the program's folder and the built-in themes.
#include "platform/win32/types.h"

// Applies built-in window theme n (1 to assets::kThemeCount) through the theme library; any other n hands the
// library no theme. Makes sure the library's file is there first.
void ApplyWindowTheme(int n);

// Writes the built-in theme library as "SkinH_EL.dll" into the program's folder when no file of
// that name is there. An existing file is never touched, and no file is ever loaded: the theme is
// attached through the library this program carries (mainwindow/theme_binding.h).
void EnsureThemeLibrary();

// EnsureThemeLibrary for a given folder (no trailing separator).
void EnsureThemeLibraryIn(const Text& folder);
