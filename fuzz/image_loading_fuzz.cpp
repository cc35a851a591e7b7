// Feeds arbitrary bytes to the image-loading entry point that every material, portrait and
// overlay passes through: our BMP reader, the JPEG scan count, then Qt's readers. libFuzzer
// hands over a heap buffer of exactly the input's size, so a read past the file's end shows.
// A crasher goes to tests/fixtures/image/, which a test replays.
#include <QImageReader>
#include <cstdint>

#include "platform/imaging/image_loading.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QImageReader::setAllocationLimit(16);  // megabytes: small pictures keep the runs fast
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodeImage(data, size);
  return 0;
}
