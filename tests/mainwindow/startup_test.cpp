#include <gtest/gtest.h>

#include <QApplication>

#include "assets/themes.h"
#include "mainwindow/main_window.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/theme/theme_format.h"
#include "support/drawing.h"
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

}  // namespace
