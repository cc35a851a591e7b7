/*
 * Checks the text-drawing helpers: conversion to wide text, ColourValue to ARGB, and making fonts
 * and brushes, drawing with them and deleting them. It also checks FontFamilyHolder. The fixture
 * draws red text on a white 300 x 100 canvas. It measures the box of changed pixels and sums ink
 * as 255 minus green, so heavier strokes give larger sums. Live-object counts before and after
 * show that every handle is freed, on failure too.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRect>

#include "composer/text_drawing.h"
#include "platform/gdiplus/internal.h"
#include "platform/win32/live_objects.h"
#include "support/drawing.h"

namespace {

const Text kHeiti = "\xBA\xDA\xCC\xE5";  // "黑体" in the ANSI code page

// Each int is cut to its low byte.
ByteArray Bytes(std::initializer_list<int> values) {
  ByteArray out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(ToWideText, EndsWithTheZeroUnit) {
  // Unlike ToWideTextCp936, the empty text still gets the 2-byte terminator here.
  EXPECT_EQ(ToWideText("abc"), Bytes({0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
  EXPECT_EQ(ToWideText(""), Bytes({0, 0}));
  // Two units, each low byte first, then the terminator.
  EXPECT_EQ(ToWideText(kHeiti), Bytes({0xD1, 0x9E, 0x53, 0x4F, 0, 0}));
}

TEST(ColorToArgb, SwapsRedAndBlueAndIgnoresTheTopByte) {
  struct Case {
    ColourValue colour;
    int alpha;
    ARGB expected;
  };
  // 0x00BBGGRR becomes alpha << 24 | RR << 16 | GG << 8 | BB. For example, 0x01123456 gives RR 56,
  // GG 34, BB 12 and ignores the 01, so the result is 0xFF563412. Alpha 0 leaves the top byte
  // clear.
  for (const Case& c : {Case{0x000000FF, 255, 0xFFFF0000}, Case{0x00FF0000, 255, 0xFF0000FF},
                        Case{0x00000000, 255, 0xFF000000}, Case{0x01123456, 255, 0xFF563412},
                        Case{0x00123456, 255, 0xFF563412}, Case{0x0000FF00, 0, 0x0000FF00}}) {
    EXPECT_EQ(ColorToArgb(c.colour, c.alpha), c.expected) << std::hex << c.colour;
  }
}

class TextDrawing : public GdiplusTest {
 protected:
  // Draws text on a white canvas and returns the box of the pixels it changed.
  QRect DrawAndMeasure(const Text& text, REAL size, int style, int x = 40, int y = 30) {
    // Filled white so every pixel the text did not touch compares equal to white.
    canvas_.pixels().fill(Qt::white);
    GpSolidFill* brush = MakeSolidBrush(0x000000FF, 255);  // red
    GpFont* font = MakeFont(kHeiti, size, style, UnitPixel);
    EXPECT_NE(brush, nullptr);
    EXPECT_NE(font, nullptr);
    EXPECT_EQ(DrawTextAt(canvas_.dc, text, x, y, brush, font), 1);
    EXPECT_EQ(DeleteBrushHandle(brush), Ok);
    EXPECT_EQ(DeleteFontHandle(font), Ok);
    QRect ink;
    // Reset on each call, so ink_ always describes the last drawing.
    ink_ = 0;
    for (int py = 0; py < canvas_.pixels().height(); ++py)
      for (int px = 0; px < canvas_.pixels().width(); ++px) {
        QRgb p = canvas_.pixels().pixel(px, py);
        if (p == qRgb(255, 255, 255)) continue;
        ink |= QRect(px, py, 1, 1);
        // Red ink has green 0, so a fully inked pixel adds 255 and blended edges add less.
        ink_ += 255 - qGreen(p);
      }
    return ink;
  }

  bool HasFullInk(const QRect& box) {
    for (int py = box.top(); py <= box.bottom(); ++py)
      for (int px = box.left(); px <= box.right(); ++px) {
        QRgb p = canvas_.pixels().pixel(px, py);
        // A pixel this close to pure red counts as full brush colour.
        if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) return true;
      }
    return false;
  }

  TestCanvas canvas_{300, 100};
  long ink_ = 0;
};

TEST_F(TextDrawing, TheLineBoxStartsAtThePoint) {
  QRect ink = DrawAndMeasure(kHeiti + "Ab", 13, FontStyleBold);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 40);
  EXPECT_GE(ink.top(), 30);
  // The text's box starts at the given point, with little room above the glyphs.
  EXPECT_LE(ink.left(), 43);   // just right of x
  EXPECT_LE(ink.top(), 36);    // just below y: the ascent holds little above the glyphs
  EXPECT_LE(ink.bottom(), 30 + 20);
  EXPECT_TRUE(HasFullInk(ink));  // the brush's own colour, not only antialiased edges
}

TEST_F(TextDrawing, BoldIsHeavierAndSmallerSizesAreSmaller) {
  const Text text = kHeiti + "QQ12345";
  QRect regular13 = DrawAndMeasure(text, 13, FontStyleRegular);
  long regularInk = ink_;
  DrawAndMeasure(text, 13, FontStyleBold);
  // Bold must carry over 10% more ink. The integer 11 / 10 keeps the comparison exact.
  EXPECT_GT(ink_, regularInk * 11 / 10);
  QRect regular11 = DrawAndMeasure(text, 11, FontStyleRegular);
  EXPECT_LT(regular11.width(), regular13.width());
  EXPECT_LT(regular11.height(), regular13.height());
}

TEST_F(TextDrawing, ALongTextRunsOnToTheEdgeOfTheBitmap) {
  // 200 letters from x 250 far overrun the 300 px canvas. The ink must reach the last column, 299,
  // rather than stop or wrap.
  QRect ink = DrawAndMeasure(Text(200, 'W'), 13, FontStyleRegular, 250, 30);
  EXPECT_EQ(ink.right(), canvas_.pixels().width() - 1);
}

TEST_F(TextDrawing, TheEmptyTextDrawsNothing) {
  QRect ink = DrawAndMeasure("", 13, FontStyleRegular);
  EXPECT_TRUE(ink.isEmpty());
}

TEST_F(TextDrawing, MakeFontGivesTheChineseFaceInTheAskedSizeAndWeight) {
  GpFont* font = MakeFont(kHeiti, 11.0f, FontStyleBold, UnitPixel);
  ASSERT_NE(font, nullptr);
  QFontInfo info(font->font);
  EXPECT_EQ(info.family(), "Noto Sans CJK SC");
  EXPECT_EQ(info.pixelSize(), 11);
  EXPECT_TRUE(info.bold());
  // No family outlives the call that made the font.
  EXPECT_EQ(CountLiveObjects().fontFamilies, 0);  // the holder deleted its family
  DeleteFontHandle(font);
}

TEST_F(TextDrawing, FailuresLeaveNothingBehind) {
  const LiveObjects before = CountLiveObjects();
  EXPECT_EQ(MakeFont("No Such Family 12345", 13, 0, UnitPixel), nullptr);
  EXPECT_EQ(MakeFont(kHeiti, 13, 0, UnitDisplay), nullptr);  // a unit fonts cannot take
  // A zero size is rejected like an unknown family, and nothing is left behind.
  EXPECT_EQ(MakeFont(kHeiti, 0, 0, UnitPixel), nullptr);
  EXPECT_EQ(CountLiveObjects(), before);

  GpSolidFill* brush = MakeSolidBrush(0, 255);
  GpFont* font = MakeFont(kHeiti, 13, 0, UnitPixel);
  const LiveObjects held = CountLiveObjects();
  // A null device context, a null brush or a null font each make the draw return 0.
  EXPECT_EQ(DrawTextAt(nullptr, "abc", 0, 0, brush, font), 0);
  EXPECT_EQ(DrawTextAt(canvas_.dc, "abc", 0, 0, nullptr, font), 0);
  EXPECT_EQ(DrawTextAt(canvas_.dc, "abc", 0, 0, brush, nullptr), 0);
  HDC stockOnly = CreateCompatibleDC(nullptr);  // holds its stock bitmap: nothing to draw on
  EXPECT_EQ(DrawTextAt(stockOnly, "abc", 0, 0, brush, font), 0);
  DeleteDC(stockOnly);
  // 50 successful draws must not add any objects.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawTextAt(canvas_.dc, "abc", i, i, brush, font), 1);
  EXPECT_EQ(CountLiveObjects(), held);
  EXPECT_EQ(DeleteBrushHandle(brush), Ok);
  EXPECT_EQ(DeleteFontHandle(font), Ok);
  // Deleting a null handle reports InvalidParameter and does not crash.
  EXPECT_EQ(DeleteBrushHandle(nullptr), InvalidParameter);
  EXPECT_EQ(DeleteFontHandle(nullptr), InvalidParameter);
  EXPECT_EQ(CountLiveObjects(), before);
}

// Starts its own instance, since no fixture does. Each CreateFromName deletes the family held
// before. A failed lookup leaves the handle null. The destructor deletes the last family, so the
// count returns to where it began.
TEST(FontFamilyHolder, DeletesEachFamilyOnce) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  const int families = CountLiveObjects().fontFamilies;
  {
    FontFamilyHolder holder;
    EXPECT_EQ(holder.CreateFromName(kHeiti), Ok);
    EXPECT_NE(holder.GetHandle(), nullptr);
    EXPECT_EQ(holder.CreateFromName("SimHei"), Ok);  // the first family is deleted
    EXPECT_EQ(CountLiveObjects().fontFamilies, families + 1);
    EXPECT_EQ(holder.CreateFromName("No Such Family"), FontFamilyNotFound);
    EXPECT_EQ(holder.GetHandle(), nullptr);
    EXPECT_EQ(CountLiveObjects().fontFamilies, families);
    // Left holding a family on purpose, so the destructor has one to delete.
    holder.CreateFromName(kHeiti);
  }
  EXPECT_EQ(CountLiveObjects().fontFamilies, families);
  GdiplusShutdown(token);
}

}  // namespace
