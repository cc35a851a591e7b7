// Feeds arbitrary bytes to the GIF decoder and asks for every frame, going back once as random
// access does. libFuzzer hands over a heap buffer of exactly the input's size, and the decoder
// copies it into one of exactly that size, so an over-read shows. A crasher goes to
// tests/fixtures/gif/, which a test replays.
#include <cstdint>

#include "platform/gif/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GifDecoder decoder;
  decoder.Create();
  decoder.OpenBytes(data, size, 1u << 14);  // small canvases keep the runs fast
  const int frames = decoder.GetImageInfo().frameCount;
  for (int n = 1; n <= frames && n <= 32; ++n) {
    const ByteArray picture = decoder.GetFrameImage(n);
    const GifFrameInfo info = decoder.GetFrameInfo(n);
    if (picture.empty() || info.colourTable.size() > 768) __builtin_trap();
  }
  if (frames > 1) decoder.GetFrameImage(1);
  decoder.Close();
  return 0;
}
