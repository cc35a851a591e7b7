/*
 * Tests the image drawing helpers: ChooseDimension's rule for a requested size, DrawImageBytes and
 * DrawImageFile drawing onto a device context's canvas, and MemoryImageStream's ownership of its
 * stream and block. The canvas tests fill the TestCanvas pixels with black, draw, and then find
 * the drawn box with Painted. The failure tests compare CountLiveObjects before and after, to show
 * that nothing is left alive. Scratch files are written under MARVOLI_TEST_OUTPUT.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cmath>
#include <limits>

#include "composer/image_drawing.h"
#include "platform/win32/code_pages.h"
#include "support/drawing.h"
#include "support/encoded_image.h"

namespace {

TEST(ChooseDimension, KeepsTheNaturalSizeUnlessAboveOneTenMillionth) {
  struct Case {
    REAL argument;
    REAL expected;
  };
  const REAL natural = 37;
  // Zero, negatives, minus infinity, NaN and the float just below 1e-7 all give the natural 37.
  // From the float nearest 1e-7 upward, the argument comes back unchanged.
  for (const Case& c : {
           Case{0.0f, natural},
           Case{-5.0f, natural},
           Case{-std::numeric_limits<REAL>::infinity(), natural},
           Case{std::numeric_limits<REAL>::quiet_NaN(), natural},
           Case{9.999999406318238e-08f, natural},  // the largest float not above the double 1e-7
           Case{1.0000000116860974e-07f, 1.0000000116860974e-07f},  // the float nearest 1e-7
           Case{120.0f, 120.0f},
           Case{0.5f, 0.5f},
       }) {
    EXPECT_EQ(ChooseDimension(c.argument, natural), c.expected) << c.argument;
  }
}

QImage Picture(int width, int height, QRgb colour) {
  // ARGB32 keeps the colour's alpha, so a qRgba of 128 reaches the encoded PNG.
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

QString Scratch(const QString& name) {
  QDir().mkpath(MARVOLI_TEST_OUTPUT);
  return QString(MARVOLI_TEST_OUTPUT) + "/" + name;
}

void WriteFile(const QString& path, const ByteArray& bytes) {
  QFile file(path);
  // Truncate drops longer content from an earlier run. An ASSERT here returns only from this
  // helper, not from the test.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The box of the pixels that are not black (a new canvas is black).
QRect Painted(const QImage& image) {
  // Starts as a null QRect and grows by union. An all-black image gives QRect(), which the failure
  // test compares against.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
  return box;
}

class ImageDrawing : public GdiplusTest {
 protected:
  TestCanvas canvas_{200, 120};
};

TEST_F(ImageDrawing, ScalesOnlyTheDimensionsThatAreGiven) {
  const ByteArray png = Encode(Picture(30, 20, qRgb(0, 200, 0)), "PNG");
  struct Case {
    REAL width, height;
    QRect expected;
  };
  // Each dimension is chosen on its own, with no kept aspect: 120 by 0 gives 120 x 20. A 0, -1 or
  // NaN dimension keeps the natural 30 or 20.
  for (const Case& c : {Case{0, 0, QRect(10, 5, 30, 20)}, Case{120, 0, QRect(10, 5, 120, 20)},
                        Case{0, 50, QRect(10, 5, 30, 50)}, Case{-1, NAN, QRect(10, 5, 30, 20)},
                        Case{60, 40, QRect(10, 5, 60, 40)}}) {
    // Refilled for each case, because Painted counts any non-black pixel left by an earlier case.
    canvas_.pixels().fill(Qt::black);
    EXPECT_EQ(DrawImageBytes(canvas_.dc, png, 10, 5, c.width, c.height), 1);
    EXPECT_EQ(Painted(canvas_.pixels()), c.expected) << c.width << " x " << c.height;
  }
  canvas_.pixels().fill(Qt::black);
  EXPECT_EQ(DrawImageBytes(canvas_.dc, png, 10, 5), 1);  // left out: natural size
  EXPECT_EQ(Painted(canvas_.pixels()), QRect(10, 5, 30, 20));
}

TEST_F(ImageDrawing, DrawsAFileAndBlendsAlphaOverTheCanvas) {
  const QString path = Scratch("half-transparent-red.png");
  WriteFile(path, Encode(Picture(10, 10, qRgba(255, 0, 0, 128)), "PNG"));
  // Red at alpha 128 over pure blue gives red 255*128/255 = 128 and blue 255*127/255 = 127. The
  // tolerance of 2 allows for rounding. Pixel (15, 5) lies outside the 10 x 10 picture and stays
  // blue.
  canvas_.pixels().fill(qRgb(0, 0, 255));
  EXPECT_EQ(DrawImageFile(canvas_.dc, QStringToAnsi(path), 0, 0, 0, 0), 1);
  QRgb blended = canvas_.pixels().pixel(5, 5);
  EXPECT_NEAR(qRed(blended), 128, 2);
  EXPECT_NEAR(qBlue(blended), 127, 2);
  EXPECT_EQ(canvas_.pixels().pixel(15, 5), qRgb(0, 0, 255));
}

TEST_F(ImageDrawing, TheCallersBytesStayAsTheyWere) {
  const ByteArray png = Encode(Picture(4, 4, qRgb(1, 2, 3)), "PNG");
  ByteArray copy = png;
  // The same vector is compared after the draw, to show that drawing leaves the caller's bytes
  // unchanged.
  EXPECT_EQ(DrawImageBytes(canvas_.dc, copy, 0, 0), 1);
  EXPECT_EQ(copy, png);
}

TEST_F(ImageDrawing, FailuresReturnZeroAndLeaveNothingBehind) {
  const ByteArray png = Encode(Picture(8, 8, qRgb(9, 9, 9)), "PNG");
  const QString pngPath = Scratch("good.png");
  WriteFile(pngPath, png);
  const ByteArray truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const ByteArray text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  WriteFile(Scratch("text.jpg"), text);
  WriteFile(Scratch("empty.png"), {});
  WriteFile(Scratch("truncated.png"), truncatedPng);
  // A BMP file image header that declares 60000 x 60000 pixels and holds none.
  ByteArray hugeBmp(58, 0);
  hugeBmp[0] = 'B';
  hugeBmp[1] = 'M';
  hugeBmp[10] = 58;
  hugeBmp[14] = 44;
  for (std::size_t at : {18, 22}) {
    // 60000 is stored little-endian, low byte first, as both width (offset 18) and height (offset
    // 22). The offsets 10 and 14 give 58 and 44, as in the headers that BitmapToBmpBytes writes.
    hugeBmp[at] = 60000 & 0xFF;
    hugeBmp[at + 1] = 60000 >> 8;
  }
  hugeBmp[26] = 1;
  hugeBmp[28] = 32;
  WriteFile(Scratch("huge.bmp"), hugeBmp);
  // A memory DC that holds only what CreateCompatibleDC gives it, with no canvas selected.
  HDC stockOnly = CreateCompatibleDC(nullptr);

  // Taken after the setup objects exist, so only the failing draws are measured.
  const LiveObjects before = CountLiveObjects();
  struct FileCase {
    HDC dc;
    QString path;
  };
  for (const FileCase& c : {FileCase{nullptr, pngPath}, FileCase{stockOnly, pngPath},
                            FileCase{canvas_.dc, ""}, FileCase{canvas_.dc, Scratch("missing.png")},
                            FileCase{canvas_.dc, MARVOLI_TEST_OUTPUT},
                            FileCase{canvas_.dc, Scratch("empty.png")},
                            FileCase{canvas_.dc, Scratch("text.jpg")},
                            FileCase{canvas_.dc, Scratch("truncated.png")},
                            FileCase{canvas_.dc, Scratch("huge.bmp")}}) {
    EXPECT_EQ(DrawImageFile(c.dc, QStringToAnsi(c.path), 0, 0, 10, 10), 0) << c.path.toStdString();
    EXPECT_EQ(CountLiveObjects(), before) << c.path.toStdString();
  }
  struct BytesCase {
    HDC dc;
    ByteArray bytes;
    const char* name;
  };
  for (const BytesCase& c : {BytesCase{nullptr, png, "null dc"}, BytesCase{stockOnly, png, "stock"},
                             BytesCase{canvas_.dc, {}, "empty"}, BytesCase{canvas_.dc, text, "text"},
                             BytesCase{canvas_.dc, truncatedPng, "truncated"},
                             BytesCase{canvas_.dc, hugeBmp, "60000 x 60000"}}) {
    // Three tries each, so a failure that left one object behind would show as growth.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DrawImageBytes(c.dc, c.bytes, 0, 0, 10, 10), 0) << c.name;
    EXPECT_EQ(CountLiveObjects(), before) << c.name;
  }
  // canvas_ was never refilled in this test, so the box stays empty only if no failing draw
  // painted anything.
  EXPECT_EQ(Painted(canvas_.pixels()), QRect());
  DeleteDC(stockOnly);
}

TEST(MemoryImageStream, HoldsACopyUntilFreedAndFreesEachBlockOnce) {
  const LiveObjects before = CountLiveObjects();
  {
    MemoryImageStream memory;
    EXPECT_EQ(memory.GetStream(), nullptr);
    const ByteArray bytes = {1, 2, 3, 4, 5};
    // Mode 1 makes its own copy of the bytes: one more stream and one more block are live, and
    // GetBytes returns the five bytes.
    IStream* stream = memory.Open(bytes, 1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(memory.GetStream(), stream);
    EXPECT_EQ(memory.GetSize(), 5);
    EXPECT_EQ(memory.GetBytes(), bytes);
    EXPECT_EQ(CountLiveObjects().streams, before.streams + 1);
    EXPECT_EQ(CountLiveObjects().blocks, before.blocks + 1);

    // The empty mode: the stream owns its block; it grows as it is written.
    stream = memory.Open({}, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(memory.GetSize(), 0);
    // The block count stays at before + 1: reopening replaced the earlier block instead of adding
    // one.
    EXPECT_EQ(CountLiveObjects().blocks, before.blocks + 1);
    ULONG written = 0;
    EXPECT_EQ(stream->Write("abc", 3, &written), S_OK);
    const ByteArray grown = memory.GetBytes();
    ASSERT_GE(grown.size(), 3u);
    EXPECT_EQ(ByteArray(grown.begin(), grown.begin() + 3), ByteArray({'a', 'b', 'c'}));
    memory.FreeBlock();
    // The second FreeBlock frees nothing more; the counts return exactly to before.
    memory.FreeBlock();
    EXPECT_EQ(CountLiveObjects(), before);
    // Left open on purpose, so the check after the scope shows that the destructor frees the
    // stream and block.
    memory.Open({}, 0);
  }
  EXPECT_EQ(CountLiveObjects(), before);
}

}  // namespace
