#pragma once
#include <cstdint>
#include <span>

namespace assets {
// The one place the number of themes is written: the build reads it from here.
inline constexpr int kThemeCount = 33;

// Built-in window theme n, 1 to kThemeCount: a whole theme file (it begins with ".SHE").
// Empty for any other n.
std::span<const std::uint8_t> ThemeFile(int n);

// The theme library's file: the shared object that exports SkinH_AttachRes, exactly as built.
std::span<const std::uint8_t> ThemeLibraryBytes();
}  // namespace assets
