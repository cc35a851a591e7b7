/*
 * Tests the GDI+ layer: how start-ups nest and hand out tokens, how calls are refused before
 * start-up or with bad arguments, how font families are looked up by name, and how a BMP is
 * decoded from a memory stream at its current position. Most refused creation calls get an
 * out-parameter set first to the non-null value 1, so a passing null check shows the call wrote
 * null itself. Each test deletes what it creates, and the family test checks that no family is
 * left alive afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdiplus/internal.h"
#include "support/bmp_file_image.h"
#include "support/drawing.h"

namespace {

// Before start-up, each creating call here returns GdiplusNotInitialized. Two start-ups give
// different tokens, and the layer keeps running until the last of them is shut down. A start-up
// that asks for an unsupported version leaves the layer stopped.
TEST(GdiplusStartup, StartUpsNestAndEveryCallNeedsOne) {
  // The value 1 marks the out-parameter as poisoned, so the check below can tell that the call
  // wrote null into it and did not just leave it alone.
  GpSolidFill* brush = reinterpret_cast<GpSolidFill*>(1);
  EXPECT_EQ(GdipCreateSolidFill(0, &brush), GdiplusNotInitialized);
  EXPECT_EQ(brush, nullptr);  // out-parameters are cleared before start-up too
  GpGraphics* graphics = reinterpret_cast<GpGraphics*>(1);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &graphics), GdiplusNotInitialized);
  EXPECT_EQ(graphics, nullptr);
  GpImage* image = reinterpret_cast<GpImage*>(1);
  EXPECT_EQ(GdipLoadImageFromFile(u"x.png", &image), GdiplusNotInitialized);
  EXPECT_EQ(image, nullptr);
  image = reinterpret_cast<GpImage*>(1);
  EXPECT_EQ(GdipLoadImageFromStream(nullptr, &image), GdiplusNotInitialized);
  EXPECT_EQ(image, nullptr);
  GpFontFamily* family = reinterpret_cast<GpFontFamily*>(1);
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"SimHei", nullptr, &family), GdiplusNotInitialized);
  EXPECT_EQ(family, nullptr);
  GpFont* font = reinterpret_cast<GpFont*>(1);
  EXPECT_EQ(GdipCreateFont(nullptr, 12, 0, 2, &font), GdiplusNotInitialized);
  EXPECT_EQ(font, nullptr);
  GdiplusStartupInput input;
  ULONG_PTR outer = 0, inner = 0;
  // The first start-up is the outer one. The inner one nests inside it and must get its own token.
  ASSERT_EQ(GdiplusStartup(&outer, &input, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&inner, &input, nullptr), Ok);
  EXPECT_NE(outer, inner);
  // Shutting down the inner token alone must not stop the layer, because the outer start-up still
  // holds it.
  GdiplusShutdown(inner);
  ASSERT_EQ(GdipCreateSolidFill(0, &brush), Ok);  // the outer instance still runs
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
  GdiplusShutdown(outer);
  // Once the last token is shut down, calls are refused again, just as they were before any
  // start-up.
  EXPECT_EQ(GdipCreateSolidFill(0, &brush), GdiplusNotInitialized);
  // Version 7 is refused with UnsupportedGdiplusVersion, and the next call shows that the refused
  // start-up did not start the layer either.
  input.GdiplusVersion = 7;
  EXPECT_EQ(GdiplusStartup(&inner, &input, nullptr), UnsupportedGdiplusVersion);
  EXPECT_EQ(GdipCreateSolidFill(0, &brush), GdiplusNotInitialized);
}

// Tests under this fixture call GDI+ functions without a start-up of their own, and they still
// expect Ok.
class Gdiplus : public GdiplusTest {};

// Each case gives a requested name, the expected status, and the family name that a found family
// must carry. A null family name means the lookup must fail.
TEST_F(Gdiplus, FamiliesAreFoundByExactNameOrAStandIn) {
  struct Case {
    const char16_t* name;
    GpStatus status;
    const char* family;
  };
  // The Chinese name, "SimHei", lower-case "simhei" and the family's own name all lead to one
  // family, so the alias match ignores case. Other names fail, and so does the empty name.
  for (const Case& c : {Case{u"黑体", Ok, "Noto Sans CJK SC"}, Case{u"SimHei", Ok, "Noto Sans CJK SC"},
                        Case{u"simhei", Ok, "Noto Sans CJK SC"},
                        Case{u"Noto Sans CJK SC", Ok, "Noto Sans CJK SC"},
                        Case{u"宋体", FontFamilyNotFound, nullptr},
                        Case{u"Arial", FontFamilyNotFound, nullptr},
                        Case{u"Sans", FontFamilyNotFound, nullptr},
                        Case{u"", FontFamilyNotFound, nullptr}}) {
    // This is poisoned so that a failed lookup must be seen to write null.
    GpFontFamily* family = reinterpret_cast<GpFontFamily*>(1);  // poisoned
    EXPECT_EQ(GdipCreateFontFamilyFromName(c.name, nullptr, &family), c.status);
    if (c.family == nullptr) {
      EXPECT_EQ(family, nullptr);
      continue;
    }
    ASSERT_NE(family, nullptr);
    // A found family reports the family it stands in for, not the name that was asked for.
    EXPECT_EQ(family->name, c.family);
    GdipDeleteFontFamily(family);
  }
  // Every family found above was deleted in the loop, so the live count must be back to zero.
  EXPECT_EQ(CountLiveObjects().fontFamilies, 0);
}

// With the layer running, a null device context, a null stream or a null family is refused, and
// each out-parameter is still cleared.
TEST_F(Gdiplus, BadArgumentsAreRefusedAndOutParametersCleared) {
  GpGraphics* graphics = reinterpret_cast<GpGraphics*>(1);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &graphics), InvalidParameter);
  EXPECT_EQ(graphics, nullptr);
  GpImage* image = reinterpret_cast<GpImage*>(1);
  EXPECT_EQ(GdipLoadImageFromStream(nullptr, &image), InvalidParameter);
  EXPECT_EQ(image, nullptr);
  GpFont* font = reinterpret_cast<GpFont*>(1);
  EXPECT_EQ(GdipCreateFont(nullptr, 12, 0, UnitPixel, &font), InvalidParameter);
  EXPECT_EQ(font, nullptr);

  // The canvas supplies a real device context for the graphics that the drawing calls below need.
  TestCanvas canvas(10, 10);
  ASSERT_EQ(GdipCreateFromHDC(canvas.dc, &graphics), Ok);
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"黑体", nullptr, &family), Ok);
  ASSERT_EQ(GdipCreateFont(family, 12, 0, UnitPixel, &font), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  // The point rectangle has zero size, so it only gives a place to start drawing. The box has a
  // real size and so asks for layout inside it.
  const RectF point{1, 1, 0, 0};
  const RectF box{1, 1, 5, 5};
  // A length of -1 is accepted, but -2 is refused.
  EXPECT_EQ(GdipDrawString(graphics, u"a", -1, font, &point, nullptr, brush), Ok);
  EXPECT_EQ(GdipDrawString(graphics, u"a", -2, font, &point, nullptr, brush), InvalidParameter);
  // A layout box with a non-zero size gives NotImplemented rather than drawing.
  EXPECT_EQ(GdipDrawString(graphics, u"a", 1, font, &box, nullptr, brush), NotImplemented);
  // A missing rectangle is refused as InvalidParameter.
  EXPECT_EQ(GdipDrawString(graphics, u"a", 1, font, nullptr, nullptr, brush), InvalidParameter);
  // The objects are deleted in the reverse order of their creation.
  GdipDeleteBrush(brush);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(family);
  GdipDeleteGraphics(graphics);
}

// A memory stream's picture is decoded where it lies, from the stream's position, and the
// position ends where reading it all would leave it; nothing is left to decode past the end.
TEST_F(Gdiplus, StreamsAreDecodedFromTheirPositionToTheirEnd) {
  // The picture is a 3 by 2 RGB32 image in one colour, so any pixel checked after decoding shows
  // whether the bytes were read correctly.
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 30));
  const ByteArray bmp = BmpFileImage(picture);
  // The block has five spare bytes in front of the BMP, so the decoder has to start at the
  // stream's position and not at the start of the block.
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, bmp.size() + 5);
  // The block is locked twice here and unlocked twice below, so the lock count is balanced again
  // before the stream takes the block over.
  std::memset(GlobalLock(block), 'x', 5);  // not part of the picture
  std::memcpy(static_cast<std::uint8_t*>(GlobalLock(block)) + 5, bmp.data(), bmp.size());
  GlobalUnlock(block);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // Passing 1 as the second argument asks the stream to free the block when it is released, so the
  // test never calls GlobalFree.
  ASSERT_EQ(CreateStreamOnHGlobal(block, 1, &stream), S_OK);
  std::uint64_t position = 0;
  // This seeks past the five filler bytes to where the BMP starts.
  ASSERT_EQ(stream->Seek(5, STREAM_SEEK_SET, &position), S_OK);
  GpImage* image = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(stream, &image), Ok);
  EXPECT_EQ(image->image.size(), picture.size());
  // The bottom-right pixel has to match the fill colour.
  EXPECT_EQ(image->image.pixel(2, 1), qRgb(10, 200, 30));
  GdipDisposeImage(image);
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
  // After a successful decode, the position is 5 + bmp.size(), which is the end of the block.
  EXPECT_EQ(position, bmp.size() + 5);
  // At the end of the stream there is nothing left to decode, so the result is UnknownImageFormat
  // and the image is cleared.
  EXPECT_EQ(GdipLoadImageFromStream(stream, &image), UnknownImageFormat);
  EXPECT_EQ(image, nullptr);
  stream->Release();
}

}  // namespace
