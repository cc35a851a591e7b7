#include "platform/win32/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/win32/owner.h"

namespace {

using IconvHandle = Owner<iconv_t, iconv_close>;

// Null when iconv cannot convert (iconv_open's failure value is (iconv_t)-1).
IconvHandle OpenIconv(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  return IconvHandle(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

const char* CodePageName(UINT codePage) {
  switch (codePage) {
    case CP_ACP: return "GB18030";
    case CP_936: return "CP936";
    default: return nullptr;
  }
}

// Converts length bytes to UTF-16; a byte that starts no character of the code page becomes
// U+FFFD and conversion goes on with the next byte.
std::u16string Decode(const char* codePage, const char* src, std::size_t length) {
  std::u16string out;
  IconvHandle cd = OpenIconv("UTF-16LE", codePage);
  if (!cd) return out;
  out.reserve(length);
  char* in = const_cast<char*>(src);
  std::size_t inLeft = length;
  char16_t buffer[256];
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof buffer;
    std::size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, (sizeof buffer - outLeft) / sizeof(char16_t));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out.push_back(u'\uFFFD');  // EILSEQ or a character cut off at the end
      ++in;
      --inLeft;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, unsigned long flags, const char* src, int srcLength,
                        WCHAR* dst, int dstRoom) {
  const char* name = CodePageName(codePage);
  if (name == nullptr || flags != 0 || src == nullptr || srcLength == 0 || srcLength < -1 ||
      dstRoom < 0)
    return 0;
  std::size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcLength);
  // iconv stops at nothing, so the terminator converts to the zero unit like any character.
  std::u16string wide = Decode(name, src, length);
  if (dstRoom == 0) return static_cast<int>(wide.size());
  if (dst == nullptr || wide.size() > static_cast<std::size_t>(dstRoom)) return 0;
  std::memcpy(dst, wide.data(), wide.size() * sizeof(char16_t));
  return static_cast<int>(wide.size());
}

QString AnsiToQString(const Text& text) {
  std::u16string wide = Decode(CodePageName(CP_ACP), text.data(), text.size());
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

Text QStringToAnsi(const QString& string) {
  Text out;
  IconvHandle cd = OpenIconv("GB18030", "UTF-16LE");
  if (!cd || string.isEmpty()) return out;
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(string.utf16())));
  std::size_t inLeft = static_cast<std::size_t>(string.size()) * sizeof(char16_t);
  char buffer[512];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A lone surrogate: GB18030 encodes every other code point, so skip just this unit.
      in += sizeof(char16_t);
      inLeft -= sizeof(char16_t);
      out.push_back('?');
    }
  }
  return out;
}
