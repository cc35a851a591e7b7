// Feeds arbitrary bytes to the BMP reader. libFuzzer hands over a heap buffer of exactly the
// input's size, so a read past the file's end shows. A crasher goes to tests/fixtures/bmp/,
// which a test replays.
#include <QImageReader>
#include <cstdint>

#include "platform/imaging/bmp_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QImageReader::setAllocationLimit(16);  // megabytes: small pictures keep the runs fast
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadUncompressedBmp(data, size);
  return 0;
}
