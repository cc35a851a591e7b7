#include "composer/bmp_image.h"

#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "the header is copied as it lies in memory");

constexpr std::size_t kFileHeaderBytes = 14;

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

ByteArray BitmapToBmpBytes(HBITMAP bitmap) {
  BITMAP description{};
  GetObjectA(bitmap, sizeof description, &description);
  HDC dc = CreateCompatibleDC(nullptr);

  BITMAPINFO info{};
  BITMAPINFOHEADER& header = info.bmiHeader;
  header.biSize = sizeof(BITMAPINFO);  // 44: the header and the one colour entry behind it
  GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);
  if (header.biBitCount > 0 && header.biBitCount <= 8) {
    header.biBitCount = 32;
    header.biSizeImage = static_cast<std::uint32_t>((std::int64_t{header.biWidth} * 32 + 31) / 32 * 4 *
                                                    header.biHeight);
  }

  // One array for the whole file, the pixels copied straight into their place behind the headers
  // (a canvas is megabytes: no second copy to join the pieces).
  const std::size_t offset = kFileHeaderBytes + header.biSize;
  ByteArray bytes(offset + header.biSizeImage, 0);
  header.biCompression = BI_RGB;
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(description.bmHeight), bytes.data() + offset, &info,
            DIB_RGB_COLORS);

  std::memcpy(bytes.data() + kFileHeaderBytes, &info, header.biSize);
  std::uint8_t* file = bytes.data();
  PutU16(file, 0x4D42);  // "BM"
  PutU32(file + 2, static_cast<std::uint32_t>(offset) + header.biSizeImage);
  PutU16(file + 6, 0);
  PutU16(file + 8, 0);
  PutU32(file + 10, static_cast<std::uint32_t>(offset));
  DeleteDC(dc);
  return bytes;
}
