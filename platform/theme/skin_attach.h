#pragma once
// The theme library's one entry point, as both the library and the program's loader see it:
//   extern "C" int SkinH_AttachRes(const unsigned char* data, int size, const char* password,
//                                  int, int, int);
// It applies the theme file held in data[0..size) to every window of the process. The library
// takes what it needs during the call. The password and the last three arguments are unused.

inline constexpr char kSkinAttachSymbol[] = "SkinH_AttachRes";

using SkinAttachFunction = int (*)(const unsigned char* data, int size, const char* password,
                                   int, int, int);

// Results of SkinH_AttachRes.
inline constexpr int kThemeApplied = 0;
inline constexpr int kThemeNoData = 1;         // null data or a size of 0 or less
inline constexpr int kThemeMalformed = 2;      // the bytes are not a theme file
inline constexpr int kThemeNoApplication = 3;  // no QApplication, or not called on its thread
