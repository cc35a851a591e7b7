// The built-in GIF encoder: one frame, reduced to at most 256 colours by the palette quantiser
// (with dithering), compressed by giflib into memory.
#include "platform/gdiplus/internal.h"
#include "platform/gif/writing.h"
#include "platform/imaging/quantiser.h"

GpStatus EncodeGif(const QImage& image, ByteArray* file) {
  // The format's sizes are 16-bit.
  if (image.width() > 0xFFFF || image.height() > 0xFFFF) return ValueOverflow;
  const QuantisedImage quantised = QuantiseToPalette(image);
  const Status done = quantised.status ? WriteOneFrameGif(quantised, file, nullptr) : quantised.status;
  if (done) return Ok;
  return done.outOfMemory() ? OutOfMemory : GenericError;
}
