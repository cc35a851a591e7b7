#pragma once
// Drawing one whole image, from a file or from image bytes, into a rectangle of a device context.
#include "platform/gdiplus/gdiplus.h"
#include "platform/win32/com.h"
#include "platform/win32/gdi.h"
#include "platform/win32/types.h"

// The natural-size rule: the argument replaces the image's own size in that dimension only when,
// widened to double, it is strictly greater than 1e-7; so 0, negatives, NaN and tiny values keep
// the natural size.
REAL ChooseDimension(REAL argument, REAL natural);

// 1 when the image was drawn at x, y scaled to width x height (see ChooseDimension), else 0.
// Nothing that the call makes outlives it.
int DrawImageFile(HDC dc, const Text& path, int x, int y, REAL width = 0, REAL height = 0);
int DrawImageBytes(HDC dc, const ByteArray& imageBytes, int x, int y, REAL width = 0,
                   REAL height = 0);

// A copy of image bytes in a global block with a stream over it, for the imaging layer to load.
// Its members are virtual although nothing overrides them: the class keeps the shape of the
// object it stands for, whose table of functions, in this order, is the contract. Keep the order.
class MemoryImageStream {
 public:
  MemoryImageStream() = default;
  virtual ~MemoryImageStream();  // gives back whatever the object still holds
  MemoryImageStream(const MemoryImageStream&) = delete;
  MemoryImageStream& operator=(const MemoryImageStream&) = delete;

  // Releases the stream, then frees the block unless the stream owned it; harmless when empty.
  virtual void FreeBlock();
  // flag not 0: a fixed block holding a copy of bytes, under a stream that leaves the block to
  // this object. flag 0: bytes ignored; an empty block that the stream frees on its release.
  // Returns the stream (no reference added), null when the block or stream could not be had.
  virtual IStream* Open(const ByteArray& bytes, int flag);
  virtual IStream* GetStream() const;
  virtual int GetSize() const;
  virtual ByteArray GetBytes() const;

 private:
  HGLOBAL block = nullptr;
  IStream* stream = nullptr;
  bool streamOwnsBlock = false;
};
