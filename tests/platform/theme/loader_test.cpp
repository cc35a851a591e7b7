/*
 * Loads the built-in theme library through LoadThemeLibrary and checks what its Attach call does
 * to the application's style sheet and palette. TearDown resets both after each test, so every
 * case starts from an empty style sheet and the style's standard palette. One test shows theme 13
 * applied and still in force after the library object is gone. The other feeds Attach missing,
 * cut-off or foreign bytes and expects a refusal that changes nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <cstring>

#include "assets/themes.h"
#include "platform/theme/loader.h"
#include "platform/theme/theme_format.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a span into an owned vector, so a test can alter or keep the bytes apart from the asset
// storage.
Bytes Copy(std::span<const std::uint8_t> span) { return {span.begin(), span.end()}; }

// The application's look is reset after each test.
class ThemeLibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QApplication::style()->standardPalette());
  }
  static ThemeLibrary Load() { return LoadThemeLibrary(assets::ThemeLibraryBytes()); }
};

TEST_F(ThemeLibraryTest, BuiltInLibraryAppliesThemeThirteen) {
  const auto library = Copy(assets::ThemeLibraryBytes());
  ASSERT_GT(library.size(), 4u);
  // The library bytes must begin with the ELF magic number, so what is loaded is an ELF shared
  // object.
  EXPECT_EQ(std::memcmp(library.data(), "\x7f" "ELF", 4), 0);

  Theme theme13;
  // The expected style sheet and palette come from parsing the same theme file directly, not from
  // the library.
  ASSERT_TRUE(ParseTheme(assets::ThemeFile(13), &theme13));
  {
    const ThemeLibrary loaded = Load();
    ASSERT_TRUE(loaded.loaded());
    const Bytes copy = Copy(assets::ThemeFile(13));  // the library may keep nothing of it
    EXPECT_EQ(loaded.Attach(copy.data(), static_cast<int>(copy.size()), "", 0, 0, 0), kThemeApplied);
  }
  // The library is unloaded by now; what it applied stays.
  EXPECT_EQ(qApp->styleSheet(), theme13.styleSheet);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            ThemePalette(theme13, QPalette()).color(QPalette::Window));
}

TEST_F(ThemeLibraryTest, NoThemeOrAMalformedOneAppliesNothing) {
  const ThemeLibrary loaded = Load();
  ASSERT_TRUE(loaded.loaded());
  const QColor window = QApplication::palette().color(QPalette::Window);

  const Bytes theme13 = Copy(assets::ThemeFile(13));
  Bytes noMagic = theme13;
  // Only the first byte changes, so the magic no longer matches while everything after it is still
  // a valid theme.
  noMagic[0] = 'X';
  const Bytes junk(4096, 0xA5);
  // The magic with nothing after it: four bytes that pass the first check and then run out.
  const Bytes magicOnly = {'.', 'S', 'H', 'E'};
  struct Case {
    const char* what;
    const unsigned char* data;
    int size;
    int result;
  };
  // Null data, or a size of zero or below, counts as no data; bytes present but not forming a
  // whole theme count as malformed.
  const Case cases[] = {
      {"null", nullptr, 0, kThemeNoData},
      {"null with a size", nullptr, 100, kThemeNoData},
      {"no bytes", theme13.data(), 0, kThemeNoData},
      {"negative size", theme13.data(), -1, kThemeNoData},
      {"cut off", theme13.data(), static_cast<int>(theme13.size()) - 1, kThemeMalformed},
      {"other magic", noMagic.data(), static_cast<int>(noMagic.size()), kThemeMalformed},
      {"magic only", magicOnly.data(), 4, kThemeMalformed},
      {"junk", junk.data(), static_cast<int>(junk.size()), kThemeMalformed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loaded.Attach(c.data, c.size, "", 0, 0, 0), c.result) << c.what;
    EXPECT_EQ(qApp->styleSheet(), QString()) << c.what;
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), window) << c.what;
  }
}

}  // namespace
