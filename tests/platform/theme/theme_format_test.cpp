/*
 * Tests the theme file format. Each built-in theme from 1 to kThemeCount must parse, carry palette
 * entries and style QPushButton without setting a font, and numbers outside that range yield no
 * bytes. EncodeTheme output must parse back unchanged, and ThemePalette must spread an all-groups
 * entry to every colour group. A small hand-built file is broken one byte at a time, and each
 * refusal must leave the caller's Theme as it was. Every truncation of theme 13 is refused too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "assets/themes.h"
#include "platform/theme/theme_format.h"

namespace {

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span) { return {span.begin(), span.end()}; }

TEST(BuiltInThemes, EveryThemeIsAWellFormedThemeFile) {
  for (int n = 1; n <= assets::kThemeCount; ++n) {
    SCOPED_TRACE(n);
    const auto bytes = assets::ThemeFile(n);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::memcmp(bytes.data(), ".SHE", 4), 0);
    Theme theme;
    ASSERT_TRUE(ParseTheme(bytes, &theme));
    EXPECT_FALSE(theme.palette.empty());
    EXPECT_TRUE(theme.styleSheet.contains(QLatin1String("QPushButton")));
    // The application chooses its own font; a theme must not replace it.
    EXPECT_FALSE(theme.styleSheet.contains(QLatin1String("font")));
  }
}

TEST(BuiltInThemes, OnlyNumbersOneToThirtyThreeHaveBytes) {
  for (int n : {-1, 0, assets::kThemeCount + 1, 1000}) EXPECT_TRUE(assets::ThemeFile(n).empty()) << n;
}

TEST(ThemeFormat, EncodedThemeParsesBack) {
  // The first entry uses kAllColourGroups, so ThemePalette must set Window in the Inactive group
  // as well; the second entry keeps an alpha of 0x80.
  const Theme theme{{{kAllColourGroups, QPalette::Window, 0xFF102030},
                     {QPalette::Disabled, QPalette::Text, 0x80FFEEDD}},
                    QString::fromUtf8("QLabel { color: #123456; } /* 主题 */")};
  Theme parsed;
  ASSERT_TRUE(ParseTheme(EncodeTheme(theme), &parsed));
  EXPECT_EQ(parsed.styleSheet, theme.styleSheet);
  ASSERT_EQ(parsed.palette.size(), 2u);
  EXPECT_EQ(parsed.palette[1].group, QPalette::Disabled);
  EXPECT_EQ(parsed.palette[1].role, QPalette::Text);
  EXPECT_EQ(parsed.palette[1].colour, 0x80FFEEDDu);

  const QPalette palette = ThemePalette(parsed, QPalette());
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Window), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text).rgba(), 0x80FFEEDDu);
}

// A small valid file: one palette entry and the style sheet "ab".
std::vector<std::uint8_t> Small() {
  // The cases below alter these offsets: 4 the version, 6 the entry count, 8 the colour group, 9
  // the role, 14 and 17 the low and high bytes of the style sheet length, and 19 its last byte.
  return {'.', 'S', 'H', 'E', 1, 0, 1, 0, 0xFF, QPalette::Window, 1, 2, 3, 0xFF, 2, 0, 0, 0, 'a', 'b'};
}

TEST(ThemeFormat, RefusesMalformedFilesAndLeavesTheResultAlone) {
  // The unbroken file must parse, so each refusal below comes from its one changed byte.
  ASSERT_TRUE([] { Theme t; return ParseTheme(Small(), &t); }());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  auto with = [](std::size_t at, std::uint8_t value) {
    auto bytes = Small();
    bytes[at] = value;
    return bytes;
  };
  auto trailing = Small();
  trailing.push_back('c');
  const Case cases[] = {
      {"empty", {}},
      {"magic only", {'.', 'S', 'H', 'E'}},
      {"other magic", with(0, 'x')},
      {"version 0", with(4, 0)},
      {"version 2", with(4, 2)},
      {"more entries than bytes", with(6, 200)},
      {"unknown colour group", with(8, 7)},
      {"unknown colour role", with(9, 200)},
      {"style sheet longer than the file", with(14, 3)},
      {"style sheet shorter than the file", with(14, 1)},
      {"huge style sheet length", with(17, 0xFF)},
      {"bytes after the style sheet", trailing},
      {"style sheet not UTF-8", with(19, 0xC3)},
  };
  for (const Case& c : cases) {
    // The result starts with a style sheet of its own, so a refused parse can be seen to have
    // written nothing into it.
    Theme theme{{}, QStringLiteral("kept")};
    EXPECT_FALSE(ParseTheme(c.bytes, &theme)) << c.what;
    EXPECT_EQ(theme.styleSheet, QStringLiteral("kept")) << c.what;
    EXPECT_TRUE(theme.palette.empty()) << c.what;
  }
}

TEST(ThemeFormat, EveryCutOffThemeIsRefused) {
  const auto theme13 = Bytes(assets::ThemeFile(13));
  Theme theme;
  // Each size from 0 up to one byte short of the whole file is tried, so the parser must notice
  // the end at every byte boundary, including inside a field.
  for (std::size_t size = 0; size < theme13.size(); ++size)
    ASSERT_FALSE(ParseTheme({theme13.data(), size}, &theme)) << size;
}

}  // namespace
