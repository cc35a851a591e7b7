/*
 * Tests WriteOneFrameGif, which turns a QuantisedImage (palette, size and one palette index per
 * pixel) into GIF bytes in a caller's buffer and reports where the code starts. One test reads the
 * result back with Qt's own GIF reader. The other checks that a refused palette fails with a
 * reason and leaves both outputs as they were.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstring>

#include "platform/gif/writing.h"

namespace {

// Indices 0,1,1,0 over a 2x2 picture make a checkerboard: pixel (0,0) takes palette[0] and pixel
// (1,0) takes palette[1].
QuantisedImage TwoByTwo(std::vector<QRgb> palette) {
  QuantisedImage image;
  image.palette = std::move(palette);
  image.width = 2;
  image.height = 2;
  image.indices = {0, 1, 1, 0};
  return image;
}

TEST(WriteOneFrameGif, WritesAFileThatAnotherReaderDecodes) {
  ByteArray file;
  std::size_t codeStart = 0;
  const Status status = WriteOneFrameGif(TwoByTwo({0xFFFF0000, 0xFF0000FF}), &file, &codeStart);
  ASSERT_TRUE(status) << status.reason();
  EXPECT_STREQ(status.reason(), "");
  ASSERT_GT(file.size(), 6u);
  EXPECT_EQ(std::memcmp(file.data(), "GIF89a", 6), 0);
  // The reported code start must fall inside the written bytes.
  EXPECT_LT(codeStart, file.size());
  QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  QBuffer buffer(&bytes);
  const QImage decoded = QImageReader(&buffer, "gif").read();
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(decoded.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(decoded.pixel(1, 0), 0xFF0000FFu);
}

TEST(WriteOneFrameGif, APaletteGiflibRefusesIsAFailureWithAReasonAndTouchesNothing) {
  // Both outputs are preset to recognisable values, so any write on failure would show in the
  // checks at the end.
  ByteArray file = {1, 2, 3};
  std::size_t codeStart = 7;
  const Status status = WriteOneFrameGif(TwoByTwo({0xFF000000, 0xFFFFFFFF, 0xFF808080}), &file, &codeStart);
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.outOfMemory());
  EXPECT_STRNE(status.reason(), "");
  EXPECT_EQ(file, (ByteArray{1, 2, 3}));
  EXPECT_EQ(codeStart, 7u);
}

}  // namespace
