/*
 * Maps the leading bytes of an image to a Qt format name by checking a fixed signature table in
 * order; the first match wins.
 */
#include "platform/image_format_hint.h"

#include <cstring>

namespace {

struct Signature {
  const char* bytes;
  std::size_t length;
  const char* format;
};

// Lengths are given explicitly because the TIFF signatures contain a zero byte, which would end a
// C string early.
constexpr Signature kSignatures[] = {
    {"\xFF\xD8\xFF", 3, "jpeg"},
    {"\x89PNG\r\n\x1A\n", 8, "png"},
    {"GIF87a", 6, "gif"},
    {"GIF89a", 6, "gif"},
    {"BM", 2, "bmp"},
    {"II*\0", 4, "tiff"},
    {"MM\0*", 4, "tiff"},
};

}  // namespace

QByteArray ImageFormatHint(const std::uint8_t* data, std::size_t size) {
  // A null pointer gives no hint, whatever the size.
  if (data == nullptr) return {};
  for (const Signature& signature : kSignatures) {
    if (size >= signature.length && std::memcmp(data, signature.bytes, signature.length) == 0)
      return QByteArray(signature.format);
  }
  return {};
}
