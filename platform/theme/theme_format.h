#pragma once
// The theme file: a Qt style sheet and a palette for the application's widgets.
//
// Layout, little-endian:
//   ".SHE"                      magic, 4 bytes
//   u16 version                 kThemeFormatVersion
//   u16 entry count             palette entries that follow
//   entries, 6 bytes each:      u8 colour group (QPalette::ColorGroup, or kAllColourGroups),
//                               u8 colour role (QPalette::ColorRole), u32 colour 0xAARRGGBB
//   u32 style sheet length      in bytes
//   style sheet                 UTF-8, and nothing after it
#include <QPalette>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::uint16_t kThemeFormatVersion = 1;
inline constexpr std::uint8_t kAllColourGroups = 0xFF;

struct ThemePaletteEntry {
  std::uint8_t group;  // QPalette::Active, Disabled, Inactive, or kAllColourGroups
  std::uint8_t role;   // QPalette::ColorRole
  QRgb colour;
};

struct Theme {
  std::vector<ThemePaletteEntry> palette;
  QString styleSheet;
};

// False when the bytes are not a whole, well-formed theme file; *theme is then left as it was.
bool ParseTheme(std::span<const std::uint8_t> bytes, Theme* theme);

std::vector<std::uint8_t> EncodeTheme(const Theme& theme);

// base with the theme's entries set on top of it.
QPalette ThemePalette(const Theme& theme, const QPalette& base);
