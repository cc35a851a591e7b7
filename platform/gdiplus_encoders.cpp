// Bitmaps from streams and the built-in image encoders (BMP, JPEG, GIF, TIFF, PNG), chosen by
// class identifier. Each encoder makes the whole file in memory first and only then writes it
// into the stream, so a failed encoding leaves the stream as it was.
#include <QBuffer>
#include <QImageWriter>

#include "platform/gdiplus_internal.h"

namespace {

// The encoders' defaults. JPEG quality 75 is the platform's own default. TIFF is LZW-compressed
// (Qt's TIFF writer: compression 1). PNG is written at zlib level 1 (Qt maps quality q to level
// (100 - q) * 9 / 91, so 80 gives 1): the program converts its PNG to JPEG right afterwards, so
// speed matters more than size; Qt's default level 6 takes about five times as long (see
// bench/README.md). BMP is Qt's: 24 bits per pixel, a 40-byte information header.
struct Encoder {
  std::uint32_t id;      // the first group of the class identifier; the rest is shared
  const char* qtFormat;  // null: GIF, which Qt cannot write
  int quality;           // -1: the writer's own
  int compression;       // -1: the writer's own
};

constexpr Encoder kEncoders[] = {
    {0x557CF400, "bmp", -1, -1},
    {0x557CF401, "jpeg", 75, -1},
    {0x557CF402, nullptr, -1, -1},
    {0x557CF405, "tiff", -1, 1},
    {0x557CF406, "png", 80, -1},
};

const Encoder* FindEncoder(const CLSID& clsid) {
  for (const Encoder& encoder : kEncoders) {
    const CLSID known{encoder.id, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    if (clsid == known) return &encoder;
  }
  return nullptr;
}

bool EncodeWithQt(const QImage& image, const Encoder& encoder, QByteArray* file) {
  QBuffer buffer(file);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&buffer, encoder.qtFormat);
  if (encoder.quality >= 0) writer.setQuality(encoder.quality);
  if (encoder.compression >= 0) writer.setCompression(encoder.compression);
  return writer.write(image);
}

// Writes all of bytes at the stream's position. (A memory stream writes all or nothing.)
GpStatus WriteToStream(IStream* stream, const void* bytes, std::size_t size) {
  if (size > 0xFFFFFFFFu) return ValueOverflow;
  ULONG written = 0;
  return stream->Write(bytes, static_cast<ULONG>(size), &written) == S_OK && written == size
             ? Ok
             : Win32Error;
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
  if (encoder->qtFormat == nullptr) {
    ByteArray file;
    if (GpStatus status = EncodeGif(pixels, &file); status != Ok) return status;
    return WriteToStream(stream, file.data(), file.size());
  }
  QByteArray file;
  if (!EncodeWithQt(pixels, *encoder, &file)) return GenericError;
  return WriteToStream(stream, file.constData(), static_cast<std::size_t>(file.size()));
}
