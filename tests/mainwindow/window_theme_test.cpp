/*
 * Tests how the built-in theme library is placed and the theme applied. EnsureThemeLibraryIn
 * writes the embedded library bytes into a folder only when no file of that name exists, and does
 * nothing, without error, when the folder cannot hold files. ApplyWindowTheme(13) writes the
 * library into the program folder and sets the application style sheet parsed from theme 13. Theme
 * numbers 0, 34 and -1 leave an existing style sheet unchanged.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "assets/themes.h"
#include "mainwindow/window_theme.h"
#include "platform/gui/whole_files.h"
#include "platform/theme/theme_format.h"
#include "platform/win32/code_pages.h"
#include "support/file_bytes.h"

namespace {

// Copies the embedded bytes into a ByteArray so they compare directly with file contents.
ByteArray BuiltInLibrary() {
  const auto bytes = assets::ThemeLibraryBytes();
  return {bytes.begin(), bytes.end()};
}

TEST(EnsureThemeLibrary, WritesTheBuiltInLibraryOnlyWhereNoFileIsThere) {
  QTemporaryDir folder;
  const Text dir = QStringToAnsi(folder.path());
  const Text path = dir + "/SkinH_EL.dll";

  EnsureThemeLibraryIn(dir);
  EXPECT_EQ(FileBytes(path), BuiltInLibrary());

  // A different file of the same name is kept byte for byte.
  const ByteArray foreign = {'M', 'Z', 0, 1, 2};
  ASSERT_TRUE(WriteWholeFile(path, foreign));
  EnsureThemeLibraryIn(dir);
  EXPECT_EQ(FileBytes(path), foreign);
}

TEST(EnsureThemeLibrary, AFolderThatCannotBeWrittenIsNoError) {
  QTemporaryDir folder;
  const Text notAFolder = QStringToAnsi(folder.path()) + "/file";
  ASSERT_TRUE(WriteWholeFile(notAFolder, {1}));
  // The path is a regular file, so no library can be created beneath it.
  EnsureThemeLibraryIn(notAFolder);
  EXPECT_FALSE(FileExists(notAFolder + "/SkinH_EL.dll"));
}

// The program's own folder is the test program's: ApplyWindowTheme writes the library there
// when needed and binds it from there.
TEST(ApplyWindowTheme, ThemeThirteenIsAppliedThroughTheLibraryInTheProgramFolder) {
  ApplyWindowTheme(13);
  EXPECT_EQ(FileBytes(ProgramFolder() + "/SkinH_EL.dll"), BuiltInLibrary());
  Theme theme13;
  ASSERT_TRUE(ParseTheme(assets::ThemeFile(13), &theme13));
  EXPECT_EQ(qApp->styleSheet(), theme13.styleSheet);

  for (int n : {0, 34, -1}) {
    qApp->setStyleSheet("QWidget { margin: 1px; }");
    ApplyWindowTheme(n);
    EXPECT_EQ(qApp->styleSheet(), "QWidget { margin: 1px; }") << n;
  }
  // The style sheet is cleared so later tests in this program start without one.
  qApp->setStyleSheet(QString());
}

}  // namespace
