// Feeds arbitrary bytes to the GIF decoder as a file and asks for every frame, going back once
// as random access does. A crasher goes to tests/fixtures/gif/, which a test replays.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gif/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/marvoli-gif-fuzz-" + std::to_string(getpid()) + ".gif";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  GifDecoder decoder;
  decoder.Create();
  decoder.Open(path, 1u << 14);  // small canvases keep the runs fast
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
