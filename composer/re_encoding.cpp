#include "composer/re_encoding.h"

#include "platform/text.h"

ByteArray ToWideTextCp936(const Text& text, bool dropTerminator) {
  if (text.empty()) return {};
  // Units needed, the terminator included.
  const int units = MultiByteToWideChar(CP_936, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(CP_936, 0, text.c_str(), -1, wide.data(), units) == 0) return {};
  ByteArray buffer(wide.size() * 2, 0);
  for (std::size_t i = 0; i < wide.size(); ++i) {  // little-endian, whatever the machine
    buffer[2 * i] = static_cast<std::uint8_t>(wide[i] & 0xFF);
    buffer[2 * i + 1] = static_cast<std::uint8_t>(wide[i] >> 8);
  }
  if (dropTerminator) buffer.resize(buffer.size() - 2);
  return buffer;
}
