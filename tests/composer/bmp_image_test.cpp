#include <gtest/gtest.h>

#include <QPainter>
#include <cstring>

#include "composer/bmp_image.h"
#include "platform/imaging/image_loading.h"
#include "platform/win32/little_endian.h"
#include "support/drawing.h"

namespace {

std::uint32_t U32(const ByteArray& b, std::size_t at) { return ReadLe32(b.data() + at); }
std::uint16_t U16(const ByteArray& b, std::size_t at) { return ReadLe16(b.data() + at); }

QImage Masked(const QImage& image, QRgb mask) {
  QImage out = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) line[x] &= mask;
  }
  return out;
}

// Restores the screen's default depth after a test that changes it.
class BmpImage : public ::testing::Test {
 protected:
  void TearDown() override { SetScreenBitsPerPixel(32); }
};

// A canvas at the given depth with a varied picture whose bottom-left and top-left pixels are
// told apart; colours are exact at 5 bits per channel.
void Paint(TestCanvas& canvas) {
  QImage pattern(canvas.pixels().size(), QImage::Format_RGB32);
  for (int y = 0; y < pattern.height(); ++y)
    for (int x = 0; x < pattern.width(); ++x)
      pattern.setPixel(x, y, qRgb((x * 8) & 0xF8, (y * 8) & 0xF8, ((x ^ y) * 8) & 0xF8));
  pattern.setPixel(0, pattern.height() - 1, qRgb(0x10, 0x20, 0x30));  // bottom-left
  pattern.setPixel(0, 0, qRgb(0x40, 0x50, 0x60));                     // top-left
  QPainter painter(&canvas.pixels());
  painter.drawImage(0, 0, pattern);
}

TEST_F(BmpImage, ACanvasAtEachScreenDepth) {
  struct Case {
    int bitsPerPixel;
    std::uint32_t rowBytes;
    std::size_t fileBytes;
    ByteArray bottomLeft, topLeft;
  };
  for (const Case& c : {
           Case{32, 6400, 6'400'058, {0x30, 0x20, 0x10}, {0x60, 0x50, 0x40}},
           Case{24, 4800, 4'800'058, {0x30, 0x20, 0x10}, {0x60, 0x50, 0x40}},
           // 5 bits each, blue lowest: 0x10>>3=2 red, 0x20>>3=4 green, 0x30>>3=6 blue
           Case{16, 3200, 3'200'058, {0x86, 0x08}, {0x4C, 0x21}},
       }) {
    SCOPED_TRACE(c.bitsPerPixel);
    SetScreenBitsPerPixel(c.bitsPerPixel);
    TestCanvas canvas(1600, 1000);
    Paint(canvas);
    canvas.Release();
    const LiveObjects before = CountLiveObjects();
    const ByteArray bmp = BitmapToBmpBytes(canvas.bitmap);
    EXPECT_EQ(CountLiveObjects(), before);
    ASSERT_EQ(bmp.size(), c.fileBytes);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), c.fileBytes);
    EXPECT_EQ(U32(bmp, 6), 0u);  // both reserved words
    EXPECT_EQ(U32(bmp, 10), 58u);
    EXPECT_EQ(U32(bmp, 14), 44u);
    EXPECT_EQ(U32(bmp, 18), 1600u);
    EXPECT_EQ(U32(bmp, 22), 1000u);
    EXPECT_EQ(U16(bmp, 26), 1);
    EXPECT_EQ(U16(bmp, 28), c.bitsPerPixel);
    EXPECT_EQ(U32(bmp, 30), 0u);  // BI_RGB, though the depth's own format names bit fields
    EXPECT_EQ(U32(bmp, 34), c.rowBytes * 1000);
    for (std::size_t at : {38, 42, 46, 50, 54}) EXPECT_EQ(U32(bmp, at), 0u) << at;
    const std::size_t topRow = 58 + 999 * std::size_t{c.rowBytes};
    EXPECT_EQ(ByteArray(bmp.begin() + 58, bmp.begin() + 58 + c.bottomLeft.size()), c.bottomLeft);
    EXPECT_EQ(ByteArray(bmp.begin() + topRow, bmp.begin() + topRow + c.topLeft.size()), c.topLeft);

    // Read back, by our reader and by Qt's given a copy whose size field says 40.
    const QImage canvasPixels = canvas.pixels().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(DecodeImage(bmp.data(), bmp.size()).convertToFormat(QImage::Format_RGB32), canvasPixels);
    ByteArray forQt = bmp;
    forQt[14] = 40;
    QImage byQt = QImage::fromData(forQt.data(), static_cast<int>(forQt.size()), "BMP");
    // Qt widens 5-bit channels by a shift alone, QImage's conversion repeats the top bits.
    const QRgb significant = c.bitsPerPixel == 16 ? 0xFFF8F8F8 : 0xFFFFFFFF;
    EXPECT_EQ(Masked(byQt, significant), Masked(canvasPixels, significant));
  }
}

TEST_F(BmpImage, RowsArePaddedToFourBytes) {
  SetScreenBitsPerPixel(24);
  TestCanvas canvas(3, 5);
  QPainter(&canvas.pixels()).fillRect(0, 0, 3, 5, QColor(1, 2, 3));
  canvas.Release();
  const ByteArray bmp = BitmapToBmpBytes(canvas.bitmap);
  ASSERT_EQ(bmp.size(), 58u + 12 * 5);
  EXPECT_EQ(U32(bmp, 34), 60u);
  for (int row = 0; row < 5; ++row) {
    const std::size_t at = 58 + 12 * static_cast<std::size_t>(row);
    EXPECT_EQ(ByteArray(bmp.begin() + at, bmp.begin() + at + 12),
              ByteArray({3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0}));
  }
}

TEST_F(BmpImage, AMonochromeBitmapIsWrittenAtThirtyTwoBits) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(dc, 5, 2);  // as the stock bitmap it holds: 1 bit
  const ByteArray bmp = BitmapToBmpBytes(mono);
  ASSERT_EQ(bmp.size(), 58u + 5 * 4 * 2);
  EXPECT_EQ(U16(bmp, 28), 32);
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(DecodeImage(bmp.data(), bmp.size()).pixel(4, 1), qRgb(0, 0, 0));
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST_F(BmpImage, AnythingButABitmapGivesTheHeadersAlone) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP deleted = CreateCompatibleBitmap(dc, 2, 2);
  DeleteObject(deleted);
  for (HBITMAP handle : {HBITMAP{}, deleted, reinterpret_cast<HBITMAP>(dc)}) {
    const ByteArray bmp = BitmapToBmpBytes(handle);
    ByteArray expected(58, 0);
    expected[0] = 'B';
    expected[1] = 'M';
    expected[2] = 58;
    expected[10] = 58;
    expected[14] = 44;
    EXPECT_EQ(bmp, expected);
  }
  DeleteDC(dc);
}

}  // namespace
