// Bitmaps from streams and the built-in image encoders (BMP, JPEG, GIF, TIFF, PNG), chosen by
// class identifier. Each encoder makes the whole file in memory first and only then writes it
// into the stream, so a failed encoding leaves the stream as it was.
#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

#include "platform/gdiplus_internal.h"

namespace {

enum class Codec { Bmp, Jpeg, Gif, Tiff, Png };

struct Encoder {
  std::uint32_t id;  // the first group of the class identifier; the rest is shared
  Codec codec;
};

constexpr Encoder kEncoders[] = {
    {0x557CF400, Codec::Bmp},  {0x557CF401, Codec::Jpeg}, {0x557CF402, Codec::Gif},
    {0x557CF405, Codec::Tiff}, {0x557CF406, Codec::Png},
};

const Encoder* FindEncoder(const CLSID& clsid) {
  for (const Encoder& encoder : kEncoders) {
    const CLSID known{encoder.id, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    if (clsid == known) return &encoder;
  }
  return nullptr;
}

// The encoders' defaults. JPEG quality 75 is the platform's own default. TIFF is LZW-compressed
// (Qt's TIFF writer: compression 1). PNG is written at zlib level 1 (Qt maps quality q to level
// (100 - q) * 9 / 91, so 80 gives 1): the program converts its PNG to JPEG right afterwards, so
// speed matters more than size; Qt's default level 6 takes about five times as long (see
// bench/README.md).
constexpr int kJpegQuality = 75;
constexpr int kTiffLzw = 1;
constexpr int kPngQualityForLevel1 = 80;

bool EncodeWithQt(const QImage& image, Codec codec, QByteArray* file) {
  QBuffer buffer(file);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&buffer, "");
  switch (codec) {
    case Codec::Bmp: writer.setFormat("bmp"); break;
    case Codec::Jpeg:
      writer.setFormat("jpeg");
      writer.setQuality(kJpegQuality);
      break;
    case Codec::Tiff:
      writer.setFormat("tiff");
      writer.setCompression(kTiffLzw);
      break;
    case Codec::Png:
      writer.setFormat("png");
      writer.setQuality(kPngQualityForLevel1);
      break;
    case Codec::Gif: return false;  // not Qt's
  }
  return writer.write(image);
}

// Writes all of bytes at the stream's position.
GpStatus WriteToStream(IStream* stream, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(size, 0x40000000));
    ULONG written = 0;
    if (stream->Write(bytes, chunk, &written) != S_OK || written == 0) return Win32Error;
    bytes += written;
    size -= written;
  }
  return Ok;
}

}  // namespace

// The whole stream is read and decoded at once, so the bitmap never goes back to the stream:
// releasing the stream before disposing the bitmap is harmless.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
  return GdipLoadImageFromStream(stream, bitmap);
}

GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsid,
                               const EncoderParameters* parameters) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (image == nullptr || stream == nullptr || clsid == nullptr) return InvalidParameter;
  const Encoder* encoder = FindEncoder(*clsid);
  if (encoder == nullptr) return UnknownImageFormat;
  // Only the defaults are offered: the program never passes encoder parameters.
  if (parameters != nullptr) return NotImplemented;

  // Every encoder sees opaque 32-bit pixels or 32-bit pixels with alpha.
  const QImage pixels = image->image.convertToFormat(
      image->image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (pixels.isNull()) return OutOfMemory;
  if (encoder->codec == Codec::Gif) {  // Qt cannot write GIF
    ByteArray file;
    if (GpStatus status = EncodeGif(pixels, &file); status != Ok) return status;
    return WriteToStream(stream, reinterpret_cast<const char*>(file.data()), file.size());
  }
  QByteArray file;
  if (!EncodeWithQt(pixels, encoder->codec, &file)) return GenericError;
  return WriteToStream(stream, file.constData(), static_cast<std::size_t>(file.size()));
}
