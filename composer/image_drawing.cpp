/*
 * Draws an image from a file path or from bytes onto a device context through flat GDI+ calls.
 * Each call wraps dc in a graphics object, loads the image and hands it to DrawLoadedImage, which
 * sizes it by ChooseDimension, draws it and disposes it on success and on failure alike. Bytes
 * reach GDI+ through MemoryImageStream, a global block with a stream over it; the image is
 * disposed before that block is released.
 */
#include "composer/image_drawing.h"

#include <cstring>

#include "composer/text_drawing.h"

REAL ChooseDimension(REAL argument, REAL natural) {
  // For example, an argument of 1600.0f draws 1600 wide, while the default 0 keeps the image's
  // natural width.
  return static_cast<double>(argument) > 1e-7 ? argument : natural;
}

namespace {

// Sizes, draws and disposes a loaded image; 1 when it was drawn.
int DrawLoadedImage(GpGraphics* graphics, GpImage* image, int x, int y, REAL width, REAL height) {
  REAL naturalWidth = 0;
  REAL naturalHeight = 0;
  if (GdipGetImageDimension(image, &naturalWidth, &naturalHeight) != Ok ||
      GdipDrawImageRect(graphics, image, static_cast<REAL>(x), static_cast<REAL>(y),
                        ChooseDimension(width, naturalWidth),
                        ChooseDimension(height, naturalHeight)) != Ok) {
    GdipDisposeImage(image);
    return 0;
  }
  GdipDisposeImage(image);
  return 1;
}

}  // namespace

int DrawImageFile(HDC dc, const Text& path, int x, int y, REAL width, REAL height) {
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(dc, &graphics) != Ok) return 0;
  GpImage* image = nullptr;
  GpStatus status;
  {
    const ByteArray widePath = ToWideText(path);
    status = GdipLoadImageFromFile(WideView(widePath).data(), &image);
  }  // the converted path is freed right after the load
  const int drawn = status == Ok ? DrawLoadedImage(graphics, image, x, y, width, height) : 0;
  GdipDeleteGraphics(graphics);
  return drawn;
}

int DrawImageBytes(HDC dc, const ByteArray& imageBytes, int x, int y, REAL width, REAL height) {
  MemoryImageStream memory;
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(dc, &graphics) != Ok) return 0;
  memory.Open(imageBytes, 1);
  GpImage* image = nullptr;
  if (GdipLoadImageFromStream(memory.GetStream(), &image) != Ok) {
    GdipDeleteGraphics(graphics);
    return 0;
  }
  const int drawn = DrawLoadedImage(graphics, image, x, y, width, height);
  // The image is gone before its bytes are.
  if (drawn == 1) memory.FreeBlock();
  GdipDeleteGraphics(graphics);
  return drawn;
}

MemoryImageStream::~MemoryImageStream() { FreeBlock(); }

void MemoryImageStream::FreeBlock() {
  if (stream != nullptr) {
    stream->Release();
    stream = nullptr;
  }
  if (block != nullptr) {
    // A stream made to free its block on release has done so already.
    if (!streamOwnsBlock) GlobalFree(block);
    block = nullptr;
  }
  // Reset so that the next Open starts with the block owned by this object.
  streamOwnsBlock = false;
}

IStream* MemoryImageStream::Open(const ByteArray& bytes, int flag) {
  FreeBlock();
  if (flag != 0) {
    // With flag not 0 the block is fixed and holds a copy of bytes. If the block cannot be
    // allocated no stream is made, and Open returns null.
    block = GlobalAlloc(GMEM_FIXED, bytes.size());
    if (void* address = GlobalLock(block); address != nullptr) {
      std::memcpy(address, bytes.data(), bytes.size());
      GlobalUnlock(block);
    }
    // The 0 tells the stream not to free the block on release, so FreeBlock frees it, with
    // streamOwnsBlock still false.
    if (block != nullptr) CreateStreamOnHGlobal(block, 0, &stream);
  } else {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (block != nullptr && CreateStreamOnHGlobal(block, 1, &stream) == S_OK) streamOwnsBlock = true;
  }
  return stream;
}

IStream* MemoryImageStream::GetStream() const { return stream; }

int MemoryImageStream::GetSize() const { return static_cast<int>(GlobalSize(block)); }

ByteArray MemoryImageStream::GetBytes() const {
  ByteArray bytes(static_cast<std::size_t>(GetSize()));
  if (void* address = GlobalLock(block); address != nullptr) {
    std::memcpy(bytes.data(), address, bytes.size());
    GlobalUnlock(block);
  }
  return bytes;
}
