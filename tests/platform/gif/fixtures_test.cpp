// Replays the GIF files kept under tests/fixtures/gif/: the fuzzer's seeds and every input that
// once crashed or hung the decoder. Each must open to a defined result and decode frame by frame.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "platform/gif/gif.h"

namespace {

TEST(GifFixtures, EveryKeptFileDecodesToWholePictures) {
  const QDir folder(MARVOLI_FIXTURES "/gif");
  const QStringList names = folder.entryList({"*.gif"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    GifDecoder decoder;
    decoder.Create();
    const GifStatus status = decoder.Open(folder.filePath(name).toStdString());
    const GifImageInfo info = decoder.GetImageInfo();
    if (status != GifStatus::Ok) {
      EXPECT_EQ(info.frameCount, 0);
      continue;
    }
    for (int n = 1; n <= info.frameCount; ++n) {
      const ByteArray bytes = decoder.GetFrameImage(n);
      const QImage picture = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
      ASSERT_EQ(picture.size(), QSize(info.width, info.height)) << n;
    }
    EXPECT_EQ(decoder.Close(), GifStatus::Ok);
  }
}

}  // namespace
