// Bitmaps from streams and the built-in image encoders (BMP, JPEG, GIF, TIFF, PNG), chosen by
// class identifier. Each encoder makes the whole file in memory first and only then writes it
// into the stream, so a failed encoding leaves the stream as it was; PNG, which cannot fail once
// it has room, writes straight into a memory stream.
#include <QBuffer>
#include <QImageWriter>

#include "platform/gdiplus/internal.h"
#include "platform/win32/hglobal_internal.h"
#include "platform/imaging/png_writer.h"

namespace {

// The encoders' defaults. JPEG quality 75 is the platform's own default. TIFF is LZW-compressed
// (Qt's TIFF writer: compression 1). BMP is Qt's: 24 bits per pixel, a 40-byte information
// header. GIF (which Qt cannot write) goes through the palette quantiser and giflib. PNG is our
// own writer with unfiltered rows, stored without compression (zlib level 0): the program
// converts its PNG to JPEG right afterwards, so only speed matters there. On a 1600x1000 skin
// that writes in ~15 ms and reads back in ~5 ms, against ~90 and ~40 ms for Qt's writer at zlib
// level 1 (see bench/README.md).
enum class Writer { Qt, Gif, Png };

struct Encoder {
  std::uint32_t id;      // the first group of the class identifier; the rest is shared
  Writer writer;
  const char* qtFormat;  // for Writer::Qt
  int quality;           // -1: the writer's own
  int compression;       // -1: the writer's own
};

constexpr int kPngLevel = 0;

constexpr Encoder kEncoders[] = {
    {0x557CF400, Writer::Qt, "bmp", -1, -1},
    {0x557CF401, Writer::Qt, "jpeg", 75, -1},
    {0x557CF402, Writer::Gif, nullptr, -1, -1},
    {0x557CF405, Writer::Qt, "tiff", -1, 1},
    {0x557CF406, Writer::Png, nullptr, -1, -1},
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
  if (encoder->writer == Writer::Gif) {
    ByteArray file;
    if (GpStatus status = EncodeGif(pixels, &file); status != Ok) return status;
    return WriteToStream(stream, file.data(), file.size());
  }
  if (encoder->writer == Writer::Png) {
    // Its size is known before a byte is written and nothing can fail once there is room:
    // written straight into a memory stream, with no copy of the file on the way.
    const std::size_t size = StoredPngSize(pixels);
    if (size == 0) return ValueOverflow;  // more than one PNG chunk holds
    if (std::uint8_t* room = WriteInPlace(stream, size)) {
      WriteStoredPng(pixels, room);
      return Ok;
    }
  }
  QByteArray file;
  if (encoder->writer == Writer::Png) {
    if (!EncodeUnfilteredPng(pixels, kPngLevel, &file)) return ValueOverflow;
  } else if (!EncodeWithQt(pixels, *encoder, &file)) {
    return GenericError;
  }
  return WriteToStream(stream, file.constData(), static_cast<std::size_t>(file.size()));
}
