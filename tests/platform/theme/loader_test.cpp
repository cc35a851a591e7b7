#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "assets/themes.h"
#include "platform/theme/theme_format.h"
#include "platform/theme/loader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Copy(std::span<const std::uint8_t> span) { return {span.begin(), span.end()}; }

bool Write(const QString& path, const Bytes& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

Bytes Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = file.readAll();
  return {all.begin(), all.end()};
}

// Each test gets its own folder, and the application's look is reset afterwards.
class ThemeLibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QApplication::style()->standardPalette());
  }
  QString LibraryPath() const { return ThemeLibraryPath(folder_.path()); }
  ThemeLibrary Load() const { return LoadThemeLibrary(folder_.path(), assets::ThemeLibraryBytes()); }

  QTemporaryDir folder_;
};

TEST_F(ThemeLibraryTest, BuiltInLibraryAppliesThemeThirteen) {
  ASSERT_TRUE(folder_.isValid());
  const auto library = Copy(assets::ThemeLibraryBytes());
  ASSERT_GT(library.size(), 4u);
  EXPECT_EQ(std::memcmp(library.data(), "\x7f" "ELF", 4), 0);
  ASSERT_TRUE(Write(LibraryPath(), library));

  Theme theme13;
  ASSERT_TRUE(ParseTheme(assets::ThemeFile(13), &theme13));
  {
    const ThemeLibrary loaded = Load();
    ASSERT_EQ(loaded.status(), ThemeLibraryStatus::Loaded);
    const Bytes copy = Copy(assets::ThemeFile(13));  // the library may keep nothing of it
    EXPECT_EQ(loaded.Attach(copy.data(), static_cast<int>(copy.size()), "", 0, 0, 0), kThemeApplied);
  }
  // The library is unloaded by now; what it applied stays.
  EXPECT_EQ(qApp->styleSheet(), theme13.styleSheet);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            ThemePalette(theme13, QPalette()).color(QPalette::Window));
  EXPECT_EQ(Read(LibraryPath()), library);
}

TEST_F(ThemeLibraryTest, NoThemeOrAMalformedOneAppliesNothing) {
  ASSERT_TRUE(Write(LibraryPath(), Copy(assets::ThemeLibraryBytes())));
  const ThemeLibrary loaded = Load();
  ASSERT_EQ(loaded.status(), ThemeLibraryStatus::Loaded);
  const QColor window = QApplication::palette().color(QPalette::Window);

  const Bytes theme13 = Copy(assets::ThemeFile(13));
  Bytes noMagic = theme13;
  noMagic[0] = 'X';
  const Bytes junk(4096, 0xA5);
  const Bytes magicOnly = {'.', 'S', 'H', 'E'};
  struct Case {
    const char* what;
    const unsigned char* data;
    int size;
    int result;
  };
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

TEST_F(ThemeLibraryTest, AnyOtherFileIsNeitherLoadedNorTouched) {
  const Bytes builtIn = Copy(assets::ThemeLibraryBytes());
  Bytes oneByteChanged = builtIn;
  oneByteChanged[oneByteChanged.size() / 2] ^= 0x01;
  Bytes longer = builtIn;
  longer.push_back(0);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"one byte changed", oneByteChanged},
      {"one byte short", Bytes(builtIn.begin(), builtIn.end() - 1)},
      {"one byte more", longer},
      {"empty", {}},
      {"a few bytes", {'M', 'Z', 0x90, 0}},
  };
  const Bytes theme13 = Copy(assets::ThemeFile(13));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Write(LibraryPath(), c.bytes));
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(LibraryPath()).constData(), times, 0), 0);

    const ThemeLibrary library = Load();
    EXPECT_EQ(library.status(), ThemeLibraryStatus::Foreign);
    EXPECT_EQ(library.Attach(theme13.data(), static_cast<int>(theme13.size()), "", 0, 0, 0),
              kThemeLibraryNotLoaded);
    EXPECT_EQ(qApp->styleSheet(), QString());

    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(LibraryPath()).constData(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(Read(LibraryPath()), c.bytes);
  }
}

TEST_F(ThemeLibraryTest, NoRegularFileLoadsNothingAndNeverBlocks) {
  EXPECT_EQ(Load().status(), ThemeLibraryStatus::Missing);

  ASSERT_EQ(mkfifo(QFile::encodeName(LibraryPath()).constData(), 0600), 0);
  EXPECT_EQ(Load().status(), ThemeLibraryStatus::Missing);  // a FIFO with no writer
  ASSERT_TRUE(QFile::remove(LibraryPath()));

  ASSERT_TRUE(QDir(folder_.path()).mkdir(QLatin1String(kThemeLibraryFileName)));
  EXPECT_EQ(Load().status(), ThemeLibraryStatus::Missing);

  EXPECT_EQ(LoadThemeLibrary(folder_.path() + QStringLiteral("/no-such-folder"),
                             assets::ThemeLibraryBytes())
                .status(),
            ThemeLibraryStatus::Missing);
}

TEST(ThemeLibraryPath, JoinsFolderAndFileNameWithASlash) {
  EXPECT_EQ(ThemeLibraryPath(QStringLiteral("/opt/marvoli")), QStringLiteral("/opt/marvoli/SkinH_EL.dll"));
}

}  // namespace
