/*
 * Tests saving an image to a memory stream with GdipSaveImageToStream. The fixture loads a 3x2
 * bitmap with one half-transparent pixel from PNG bytes made by Qt; Stream owns an IStream over a
 * copy of given bytes and reads it back from the start. Unknown encoder classes and null arguments
 * must write nothing. A save must append at the stream's current position and keep alpha. A
 * picture wider than GIF's 16-bit sizes must be refused.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/gdiplus/internal.h"
#include "support/drawing.h"
#include "support/encoded_image.h"

namespace {

// Only the first field varies; the rest are fixed for the whole series, kPng included.
CLSID EncoderClass(std::uint32_t first) {
  return CLSID{first, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
const CLSID kPng = EncoderClass(0x557CF406);

// A stream over a copy of bytes, released when the owner ends.
struct Stream {
  explicit Stream(const ByteArray& bytes = {}) {
    // For empty input nothing is copied and the block is never locked.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) {
      std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(GlobalLock(block)));
      GlobalUnlock(block);
    }
    // Passing 1 lets the stream free the memory block when it is released.
    CreateStreamOnHGlobal(block, 1, &stream);
  }
  ~Stream() { stream->Release(); }
  ByteArray Contents() const {
    // Rewinding first makes Contents read everything, wherever the last write left the position.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    ByteArray bytes;
    ReadWholeStream(stream, &bytes);
    return bytes;
  }
  IStream* stream = nullptr;
};

class GdiplusEncoders : public GdiplusTest {
 protected:
  // A 3x2 picture with half-transparent pixels, loaded as a bitmap.
  void SetUp() override {
    GdiplusTest::SetUp();
    picture_ = QImage(3, 2, QImage::Format_ARGB32);
    picture_.fill(qRgba(10, 200, 30, 255));
    picture_.setPixel(1, 1, qRgba(200, 10, 30, 128));
    Stream input(Encode(picture_, "PNG"));
    ASSERT_EQ(GdipCreateBitmapFromStream(input.stream, &bitmap_), Ok);
  }  // the stream is gone: the bitmap does not need it
  void TearDown() override {
    GdipDisposeImage(bitmap_);
    GdiplusTest::TearDown();
  }
  QImage picture_;
  GpBitmap* bitmap_ = nullptr;
};

TEST_F(GdiplusEncoders, UnknownClassesAndBadArgumentsWriteNothing) {
  Stream output;
  const CLSID zero{};
  struct Case {
    GpImage* image;
    IStream* stream;
    const CLSID* clsid;
    GpStatus status;
  };
  // EMF, WMF and icon have class identifiers in the same series but no encoder.
  const CLSID emf = EncoderClass(0x557CF403), wmf = EncoderClass(0x557CF404),
              icon = EncoderClass(0x557CF407);
  for (const Case& c : {Case{bitmap_, output.stream, &zero, UnknownImageFormat},
                        Case{bitmap_, output.stream, &emf, UnknownImageFormat},
                        Case{bitmap_, output.stream, &wmf, UnknownImageFormat},
                        Case{bitmap_, output.stream, &icon, UnknownImageFormat},
                        Case{nullptr, output.stream, &kPng, InvalidParameter},
                        Case{bitmap_, nullptr, &kPng, InvalidParameter},
                        Case{bitmap_, output.stream, nullptr, InvalidParameter}}) {
    EXPECT_EQ(GdipSaveImageToStream(c.image, c.stream, c.clsid, nullptr), c.status);
  }
  // Every call failed, so the stream is still empty.
  EXPECT_TRUE(output.Contents().empty());
}

TEST_F(GdiplusEncoders, SavingWritesAtTheStreamsPositionAndKeepsAlpha) {
  Stream output({'a', 'b', 'c'});
  // Seeking to the end makes the PNG follow the three existing bytes rather than overwrite them.
  output.stream->Seek(0, STREAM_SEEK_END, nullptr);
  ASSERT_EQ(GdipSaveImageToStream(bitmap_, output.stream, &kPng, nullptr), Ok);
  const ByteArray written = output.Contents();
  ASSERT_GT(written.size(), 3u);
  EXPECT_EQ(ByteArray(written.begin(), written.begin() + 3), (ByteArray{'a', 'b', 'c'}));
  const QImage decoded = QImage::fromData(written.data() + 3, static_cast<int>(written.size() - 3));
  // The prefix survives, and the rest decodes back to the original, including the alpha of pixel
  // (1, 1).
  EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), picture_);
}

TEST_F(GdiplusEncoders, APictureWiderThanAGifCanHoldIsRefused) {
  // A GIF's sizes are 16-bit: 70000 would be written as 4464.
  Stream input(Encode(QImage(70000, 1, QImage::Format_RGB32), "PNG"));
  GpBitmap* wide = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromStream(input.stream, &wide), Ok);
  Stream output;
  const CLSID gif = EncoderClass(0x557CF402);
  EXPECT_NE(GdipSaveImageToStream(wide, output.stream, &gif, nullptr), Ok);
  // The refused save leaves the output stream empty.
  EXPECT_TRUE(output.Contents().empty());
  GdipDisposeImage(wide);
}

}  // namespace
