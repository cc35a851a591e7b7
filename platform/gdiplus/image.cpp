/*
 * Loads images from files or streams, reports their size, draws them onto a graphics' surface and
 * disposes them. Stream loads decode a memory stream's bytes where they lie and read any other
 * stream into a buffer first; both go through the shared decode cache. Every image handed out is
 * created with new and belongs to the caller until GdipDisposeImage deletes it.
 */
#include <QFileInfo>

#include "platform/imaging/decode_cache.h"
#include "platform/gdiplus/internal.h"
#include "platform/win32/hglobal_internal.h"
#include "platform/imaging/image_loading.h"

// Reads from the stream's current position to its end; the buffer shrinks to what Read delivered,
// so a short read yields fewer bytes rather than a failure.
GpStatus ReadWholeStream(IStream* stream, ByteArray* bytes) {
  STATSTG stat{};
  std::uint64_t position = 0;
  if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK ||
      stream->Seek(0, STREAM_SEEK_CUR, &position) != S_OK)
    return GenericError;
  // A position at or past the end gives zero bytes: a size of 100 at position 120 reads nothing.
  std::uint64_t left = stat.cbSize > position ? stat.cbSize - position : 0;
  // Read takes a 32-bit count, so a remainder above 4 GiB is refused before anything is allocated.
  if (left > 0xFFFFFFFFu) return OutOfMemory;
  bytes->assign(static_cast<std::size_t>(left), 0);
  ULONG read = 0;
  if (stream->Read(bytes->data(), static_cast<ULONG>(left), &read) != S_OK) return GenericError;
  bytes->resize(read);
  return Ok;
}

GpStatus GdipLoadImageFromFile(const WCHAR* path, GpImage** image) {
  if (const GpStatus status = BeginHandingOut(image); status != Ok) return status;
  if (path == nullptr) return InvalidParameter;
  QString name = QString::fromUtf16(path);
  // Directories and missing paths both give FileNotFound; a file that does not decode gives
  // UnknownImageFormat.
  if (!QFileInfo(name).isFile()) return FileNotFound;
  QImage decoded = DecodeImageFile(name);
  if (decoded.isNull()) return UnknownImageFormat;
  *image = new GpImage(std::move(decoded));
  return Ok;
}

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image) {
  if (const GpStatus status = BeginHandingOut(image); status != Ok) return status;
  if (stream == nullptr) return InvalidParameter;
  // A memory stream's bytes are decoded where they lie (a skin is megabytes); other streams are
  // read out first.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  ByteArray bytes;
  if (!ReadInPlace(stream, &data, &size)) {
    if (GpStatus status = ReadWholeStream(stream, &bytes); status != Ok) return status;
    data = bytes.data();
    size = bytes.size();
  }
  // The same artwork is decoded once and shared, not decoded again for every frame and skin.
  QImage decoded = DecodeImageCached(data, size);
  if (decoded.isNull()) return UnknownImageFormat;
  *image = new GpImage(std::move(decoded));
  return Ok;
}

GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (image == nullptr || width == nullptr || height == nullptr) return InvalidParameter;
  *width = static_cast<REAL>(image->image.width());
  *height = static_cast<REAL>(image->image.height());
  return Ok;
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                           REAL height) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (graphics == nullptr || image == nullptr) return InvalidParameter;
  QPainter painter;
  // Each draw opens its own painter, which ends painting when it goes out of scope.
  if (!BeginPainting(*graphics, painter)) return GenericError;
  // Qt blits without resampling when the rectangle has the image's own size.
  painter.drawImage(QRectF(x, y, width, height), image->image);
  return Ok;
}

GpStatus GdipDisposeImage(GpImage* image) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (image == nullptr) return InvalidParameter;
  delete image;
  return Ok;
}
