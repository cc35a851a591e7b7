// The built-in GIF encoder: one frame, reduced to at most 256 colours by the palette quantiser
// (with dithering), compressed by giflib into memory.
#include <gif_lib.h>

#include <memory>

#include "platform/gdiplus_internal.h"
#include "platform/quantiser.h"

namespace {

// Closes the writer on each early return. The success path releases it and closes it itself, so
// that the close's result can be checked.
struct GifWriterClose {
  void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
using GifWriter = std::unique_ptr<GifFileType, GifWriterClose>;

struct ColourMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, ColourMapFree>;

// Called by giflib with each chunk of output: appends it to the byte array given to EGifOpen and
// reports every byte as written.
int AppendToFile(GifFileType* gif, const GifByteType* data, int count) {
  auto* file = static_cast<ByteArray*>(gif->UserData);
  file->insert(file->end(), data, data + count);
  return count;
}

// Builds a giflib colour map from the palette's red, green and blue; alpha is dropped.
ColourMap MakeColourMap(const std::vector<QRgb>& palette) {
  std::vector<GifColorType> colours;
  for (QRgb colour : palette)
    colours.push_back({static_cast<GifByteType>(qRed(colour)), static_cast<GifByteType>(qGreen(colour)),
                       static_cast<GifByteType>(qBlue(colour))});
  return ColourMap(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
}

}  // namespace

GpStatus EncodeGif(const QImage& image, ByteArray* file) {
  // The format's sizes are 16-bit.
  if (image.width() > 0xFFFF || image.height() > 0xFFFF) return ValueOverflow;
  QuantisedImage quantised = QuantiseToPalette(image);
  if (quantised.isNull()) return OutOfMemory;
  ColourMap map = MakeColourMap(quantised.palette);
  if (map == nullptr) return OutOfMemory;
  // The file is built here and moved into the caller's array only after success, so any failure
  // leaves that array as it was.
  ByteArray written;
  int error = 0;
  GifWriter gif(EGifOpen(&written, AppendToFile, &error));
  if (gif == nullptr) return OutOfMemory;
  EGifSetGifVersion(gif.get(), true);  // GIF89a, as the platform's encoder writes
  // Screen and image both cover the whole picture from the origin, with the palette as the global
  // table and no local one; 8 is the colour resolution in bits.
  if (EGifPutScreenDesc(gif.get(), quantised.width, quantised.height, 8, 0, map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, quantised.width, quantised.height, false, nullptr) == GIF_ERROR)
    return GenericError;
  for (int y = 0; y < quantised.height; ++y) {
    // Rows lie back to back, width indices each; the size_t product keeps 65535 × 65535 from
    // overflowing int.
    GifPixelType* row = quantised.indices.data() + std::size_t(y) * quantised.width;
    if (EGifPutLine(gif.get(), row, quantised.width) == GIF_ERROR) return GenericError;
  }
  // Releasing first keeps the owner from closing the writer a second time.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) return GenericError;
  *file = std::move(written);
  return Ok;
}
