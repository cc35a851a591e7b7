// The PNG writer, read back by Qt's reader (libpng, which checks every chunk's CRC and the
// stream's Adler-32).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/imaging/png_writer.h"
#include "support/photo_like.h"

namespace {

QImage ReadBack(const QByteArray& png) {
  QByteArray copy = png;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  return reader.read();
}

struct PngCase {
  int width;
  int height;
  bool alpha;
};

// Rows that straddle the 65535-byte stored blocks (301 * 3 + 1 bytes a row), a picture of one
// pixel, a single long row longer than a block, and pictures with alpha.
const PngCase kCases[] = {{301, 300, false}, {1, 1, false}, {30000, 1, false}, {97, 211, true}, {1, 1, true}};

TEST(PngWriter, StoredAndDeflatedFilesReadBackToTheSamePixels) {
  for (const PngCase& c : kCases) {
    QImage image = PhotoLikeMaterial(c.width, c.height, 3).convertToFormat(c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (c.alpha)
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) image.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) | ((x * 7 + y) & 0xFF) << 24);
    for (int level : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.alpha ? " alpha" : "") << " level " << level);
      QByteArray png;
      ASSERT_TRUE(EncodeUnfilteredPng(image, level, &png));
      if (level == 0) {
        EXPECT_EQ(static_cast<std::size_t>(png.size()), StoredPngSize(image));
      }
      const QImage back = ReadBack(png);
      ASSERT_FALSE(back.isNull());
      EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
      EXPECT_EQ(back.convertToFormat(image.format()), image);
    }
  }
}

TEST(PngWriter, ANullImageHasNoFile) {
  QByteArray png("stale");
  EXPECT_FALSE(EncodeUnfilteredPng(QImage(), 0, &png));
  EXPECT_TRUE(png.isEmpty());
  EXPECT_EQ(StoredPngSize(QImage()), 0u);
}

}  // namespace
