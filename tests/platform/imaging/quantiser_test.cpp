/*
 * Checks QuantiseToPalette from both sides. Bad input must come back with a false status, its
 * reason string, no out-of-memory flag, and an empty palette and index list. A valid picture must
 * get a palette whose size is a power of two from 2 to 256, and one palette index per pixel.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/imaging/quantiser.h"

// A failure says why, and leaves no half-made picture behind.
TEST(Quantiser, FailuresGiveTheirReason) {
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 30));
  struct Case {
    QImage image;
    int maxColours;
    const char* reason;
  } const cases[] = {
      {QImage(), 256, "no picture to reduce"},
      {picture, 1, "the colour count is not 2 to 256"},
      {picture, 257, "the colour count is not 2 to 256"},
  };
  for (const Case& c : cases) {
    QuantiseOptions options;
    options.maxColours = c.maxColours;
    const QuantisedImage result = QuantiseToPalette(c.image, options);
    EXPECT_FALSE(result.status) << c.reason;
    EXPECT_STREQ(result.status.reason(), c.reason);
    EXPECT_FALSE(result.status.outOfMemory()) << c.reason;
    EXPECT_TRUE(result.palette.empty() && result.indices.empty()) << c.reason;
  }
}

TEST(Quantiser, APictureIsDoneWithAGifSizedPalette) {
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 30));
  // The left half of the top row turns red, so pixel 0 is red and pixel 31, the last of 8 by 4,
  // stays green.
  for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, qRgb(250, 5, 5));
  const QuantisedImage result = QuantiseToPalette(picture);
  ASSERT_TRUE(result.status) << result.status.reason();
  EXPECT_STREQ(result.status.reason(), "");
  const std::size_t size = result.palette.size();
  // size & (size - 1) is zero only for a power of two: 4 & 3 is 0, but 6 & 5 is 4.
  EXPECT_TRUE(size >= 2 && size <= 256 && (size & (size - 1)) == 0) << size;
  ASSERT_EQ(result.indices.size(), 32u);
  EXPECT_EQ(result.palette[result.indices[0]], qRgb(250, 5, 5));
  EXPECT_EQ(result.palette[result.indices[31]], qRgb(10, 200, 30));
}
