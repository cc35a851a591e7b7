/*
 * Serves the built-in window themes and the theme library as read-only byte spans over data linked
 * into the program. Each blob is known only by a pair of C symbols, one at its first byte and one
 * just past its last, so a span is built straight from the two pointers and nothing is copied or
 * parsed here. Themes are looked up by a 1-based number through a fixed table whose length is
 * kThemeCount. The library blob stands apart from the table and has its own accessor.
 */
#include "assets/themes.h"

#include <array>

// Each theme comes as a pair: the first symbol marks the start and the matching _end symbol marks
// one past the end, so the pair gives the blob's length as end minus begin.
extern "C" const std::uint8_t marvoli_theme01[];
extern "C" const std::uint8_t marvoli_theme01_end[];
extern "C" const std::uint8_t marvoli_theme02[];
extern "C" const std::uint8_t marvoli_theme02_end[];
extern "C" const std::uint8_t marvoli_theme03[];
extern "C" const std::uint8_t marvoli_theme03_end[];
extern "C" const std::uint8_t marvoli_theme04[];
extern "C" const std::uint8_t marvoli_theme04_end[];
extern "C" const std::uint8_t marvoli_theme05[];
extern "C" const std::uint8_t marvoli_theme05_end[];
extern "C" const std::uint8_t marvoli_theme06[];
extern "C" const std::uint8_t marvoli_theme06_end[];
extern "C" const std::uint8_t marvoli_theme07[];
extern "C" const std::uint8_t marvoli_theme07_end[];
extern "C" const std::uint8_t marvoli_theme08[];
extern "C" const std::uint8_t marvoli_theme08_end[];
extern "C" const std::uint8_t marvoli_theme09[];
extern "C" const std::uint8_t marvoli_theme09_end[];
extern "C" const std::uint8_t marvoli_theme10[];
extern "C" const std::uint8_t marvoli_theme10_end[];
extern "C" const std::uint8_t marvoli_theme11[];
extern "C" const std::uint8_t marvoli_theme11_end[];
extern "C" const std::uint8_t marvoli_theme12[];
extern "C" const std::uint8_t marvoli_theme12_end[];
extern "C" const std::uint8_t marvoli_theme13[];
extern "C" const std::uint8_t marvoli_theme13_end[];
extern "C" const std::uint8_t marvoli_theme14[];
extern "C" const std::uint8_t marvoli_theme14_end[];
extern "C" const std::uint8_t marvoli_theme15[];
extern "C" const std::uint8_t marvoli_theme15_end[];
extern "C" const std::uint8_t marvoli_theme16[];
extern "C" const std::uint8_t marvoli_theme16_end[];
extern "C" const std::uint8_t marvoli_theme17[];
extern "C" const std::uint8_t marvoli_theme17_end[];
extern "C" const std::uint8_t marvoli_theme18[];
extern "C" const std::uint8_t marvoli_theme18_end[];
extern "C" const std::uint8_t marvoli_theme19[];
extern "C" const std::uint8_t marvoli_theme19_end[];
extern "C" const std::uint8_t marvoli_theme20[];
extern "C" const std::uint8_t marvoli_theme20_end[];
extern "C" const std::uint8_t marvoli_theme21[];
extern "C" const std::uint8_t marvoli_theme21_end[];
extern "C" const std::uint8_t marvoli_theme22[];
extern "C" const std::uint8_t marvoli_theme22_end[];
extern "C" const std::uint8_t marvoli_theme23[];
extern "C" const std::uint8_t marvoli_theme23_end[];
extern "C" const std::uint8_t marvoli_theme24[];
extern "C" const std::uint8_t marvoli_theme24_end[];
extern "C" const std::uint8_t marvoli_theme25[];
extern "C" const std::uint8_t marvoli_theme25_end[];
extern "C" const std::uint8_t marvoli_theme26[];
extern "C" const std::uint8_t marvoli_theme26_end[];
extern "C" const std::uint8_t marvoli_theme27[];
extern "C" const std::uint8_t marvoli_theme27_end[];
extern "C" const std::uint8_t marvoli_theme28[];
extern "C" const std::uint8_t marvoli_theme28_end[];
extern "C" const std::uint8_t marvoli_theme29[];
extern "C" const std::uint8_t marvoli_theme29_end[];
extern "C" const std::uint8_t marvoli_theme30[];
extern "C" const std::uint8_t marvoli_theme30_end[];
extern "C" const std::uint8_t marvoli_theme31[];
extern "C" const std::uint8_t marvoli_theme31_end[];
extern "C" const std::uint8_t marvoli_theme32[];
extern "C" const std::uint8_t marvoli_theme32_end[];
extern "C" const std::uint8_t marvoli_theme33[];
extern "C" const std::uint8_t marvoli_theme33_end[];
// The library is not one of the numbered themes, so it is left out of kThemes and is reached only
// through ThemeLibraryBytes.
extern "C" const std::uint8_t marvoli_theme_library[];
extern "C" const std::uint8_t marvoli_theme_library_end[];

namespace assets {
namespace {
// A begin and end pair is stored in place of a span so the table can be filled with the symbol
// addresses directly; ThemeFile turns an entry into a span when it is asked for one.
struct Bytes {
  const std::uint8_t* begin;
  const std::uint8_t* end;
};
// The position in the table is the theme number minus one: the entry at index 0 is theme 1 and the
// entry at index 32 is theme 33. Adding a theme means adding its symbols, adding a row here and
// raising kThemeCount together, because a list with more rows than kThemeCount does not compile.
const std::array<Bytes, kThemeCount> kThemes = {{
    {marvoli_theme01, marvoli_theme01_end},
    {marvoli_theme02, marvoli_theme02_end},
    {marvoli_theme03, marvoli_theme03_end},
    {marvoli_theme04, marvoli_theme04_end},
    {marvoli_theme05, marvoli_theme05_end},
    {marvoli_theme06, marvoli_theme06_end},
    {marvoli_theme07, marvoli_theme07_end},
    {marvoli_theme08, marvoli_theme08_end},
    {marvoli_theme09, marvoli_theme09_end},
    {marvoli_theme10, marvoli_theme10_end},
    {marvoli_theme11, marvoli_theme11_end},
    {marvoli_theme12, marvoli_theme12_end},
    {marvoli_theme13, marvoli_theme13_end},
    {marvoli_theme14, marvoli_theme14_end},
    {marvoli_theme15, marvoli_theme15_end},
    {marvoli_theme16, marvoli_theme16_end},
    {marvoli_theme17, marvoli_theme17_end},
    {marvoli_theme18, marvoli_theme18_end},
    {marvoli_theme19, marvoli_theme19_end},
    {marvoli_theme20, marvoli_theme20_end},
    {marvoli_theme21, marvoli_theme21_end},
    {marvoli_theme22, marvoli_theme22_end},
    {marvoli_theme23, marvoli_theme23_end},
    {marvoli_theme24, marvoli_theme24_end},
    {marvoli_theme25, marvoli_theme25_end},
    {marvoli_theme26, marvoli_theme26_end},
    {marvoli_theme27, marvoli_theme27_end},
    {marvoli_theme28, marvoli_theme28_end},
    {marvoli_theme29, marvoli_theme29_end},
    {marvoli_theme30, marvoli_theme30_end},
    {marvoli_theme31, marvoli_theme31_end},
    {marvoli_theme32, marvoli_theme32_end},
    {marvoli_theme33, marvoli_theme33_end},
}};
}  // namespace

// n is checked before it is used as an index. For example, n = 1 reads index 0 and n = 33 reads
// index 32, while n = 0, n = 34 or a negative n returns an empty span instead of reading outside
// the table.
std::span<const std::uint8_t> ThemeFile(int n) {
  if (n < 1 || n > kThemeCount) return {};
  // The cast to size_t is done only after the range check, so n - 1 is always between 0 and
  // kThemeCount - 1 and can never wrap around to a huge index.
  const Bytes& theme = kThemes[static_cast<std::size_t>(n - 1)];
  return {theme.begin, theme.end};
}

// Unlike ThemeFile, this takes no argument and never returns an empty span; it always covers the
// whole library blob.
std::span<const std::uint8_t> ThemeLibraryBytes() {
  return {marvoli_theme_library, marvoli_theme_library_end};
}
}  // namespace assets
