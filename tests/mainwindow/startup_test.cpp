#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "assets/themes.h"
#include "mainwindow/main_window.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gui/whole_files.h"
#include "platform/theme/theme_format.h"
#include "platform/win32/code_pages.h"
#include "support/drawing.h"
#include "support/file_bytes.h"
#include "support/interaction_recorder.h"

namespace {

// No test here starts the imaging layer itself: the main window's created event must have.
TEST(Startup, TheCreatedWindowIsInStaticModeThemedAndReadyToDraw) {
  InteractionRecorder recorder;
  MainWindow window;

  EXPECT_TRUE(window.单选框1.isChecked());
  EXPECT_TRUE(window.按钮4.isEnabled());
  EXPECT_FALSE(window.按钮6.isEnabled());

  Theme theme13;
  ASSERT_TRUE(ParseTheme(assets::ThemeFile(13), &theme13));
  EXPECT_EQ(qApp->styleSheet(), theme13.styleSheet);

  TestCanvas canvas(4, 4);
  GpGraphics* graphics = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(canvas.dc, &graphics), Ok);
  GdipDeleteGraphics(graphics);
  EXPECT_TRUE(recorder.messages.empty());
}

// Whatever "SkinH_EL.dll" lies in the program's folder (an older build's library, another
// program's file), it is left as it is and never loaded, and theme 13 is applied all the same.
TEST(Startup, AForeignThemeLibraryFileIsLeftAloneAndThemeThirteenIsApplied) {
  const Text path = ProgramFolder() + "/SkinH_EL.dll";
  const auto builtIn = assets::ThemeLibraryBytes();
  ByteArray older(builtIn.begin(), builtIn.end());
  older[older.size() / 2] ^= 0x01;
  Theme theme13;
  ASSERT_TRUE(ParseTheme(assets::ThemeFile(13), &theme13));
  for (const ByteArray& foreign : {older, ByteArray{'M', 'Z', 0x90, 0}}) {
    ASSERT_TRUE(WriteWholeFile(path, foreign));
    qApp->setStyleSheet(QString());
    {
      InteractionRecorder recorder;
      MainWindow window;
    }
    EXPECT_EQ(FileBytes(path), foreign);
    EXPECT_EQ(qApp->styleSheet(), theme13.styleSheet);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains(QFile::encodeName(AnsiToQString(path)))) << "the file was loaded";
  }
  RemoveFile(path);
}

}  // namespace
