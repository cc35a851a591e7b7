// Decoding the same image bytes again: shared from the cache, never stale, never changed by a
// user of the picture.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/imaging/decode_cache.h"
#include "platform/imaging/image_loading.h"
#include "support/encoded_image.h"
#include "support/photo_like.h"

namespace {

TEST(DecodeCache, TheSameBytesDecodeOnceAndOtherBytesAfresh) {
  const ByteArray png = Encode(PhotoLikeMaterial(64, 48, 1), "png");
  const QImage first = DecodeImageCached(png.data(), png.size());
  ASSERT_FALSE(first.isNull());
  const ByteArray copy = png;  // the same content at another address
  const QImage again = DecodeImageCached(copy.data(), copy.size());
  EXPECT_EQ(again.constBits(), first.constBits());

  // Other bytes of the same length and another picture: never the cached one.
  ByteArray other = Encode(PhotoLikeMaterial(64, 48, 2), "png");
  const QImage otherImage = DecodeImageCached(other.data(), other.size());
  EXPECT_EQ(otherImage, DecodeImage(other.data(), other.size()));
  EXPECT_NE(otherImage, first);
  ByteArray changed = png;
  changed[changed.size() - 20] ^= 0xFF;  // inside the last chunk's CRC: Qt may refuse it
  const QImage changedImage = DecodeImageCached(changed.data(), changed.size());
  if (!changedImage.isNull()) {
    EXPECT_NE(changedImage.constBits(), first.constBits());
  }
}

TEST(DecodeCache, DrawingOnADecodedPictureLeavesTheCachedOneAlone) {
  const ByteArray png = Encode(PhotoLikeMaterial(32, 32, 3), "png");
  QImage drawnOn = DecodeImageCached(png.data(), png.size());
  const QImage original = drawnOn.copy();
  QPainter(&drawnOn).fillRect(0, 0, 32, 32, Qt::red);
  EXPECT_EQ(DecodeImageCached(png.data(), png.size()), original);
}

TEST(DecodeCache, BmpFileImagesAndNonPicturesAreDecodedAsEver) {
  const ByteArray bmp = Encode(PhotoLikeMaterial(8, 8, 4), "bmp");
  const QImage a = DecodeImageCached(bmp.data(), bmp.size());
  const QImage b = DecodeImageCached(bmp.data(), bmp.size());
  ASSERT_FALSE(a.isNull());
  EXPECT_NE(a.constBits(), b.constBits());  // not kept: a new frame every time
  const ByteArray junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_TRUE(DecodeImageCached(junk.data(), junk.size()).isNull());
  EXPECT_TRUE(DecodeImageCached(nullptr, 0).isNull());
}

}  // namespace
