#include "platform/win32/com.h"

namespace {

int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads digits hex digits at text[at]; false when one is not a hex digit.
bool ReadHex(const WCHAR* text, int at, int digits, std::uint32_t* value) {
  std::uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexValue(text[at + i]);
    if (d < 0) return false;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  *value = v;
  return true;
}

}  // namespace

HRESULT CLSIDFromString(const WCHAR* text, CLSID* clsid) {
  if (text == nullptr || clsid == nullptr) return E_INVALIDARG;
  *clsid = CLSID{};
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": check the punctuation before reading any digit,
  // stopping at the terminator so that a short text is never read past its end.
  constexpr char16_t kPattern[] = u"{........-....-....-....-............}";
  for (int i = 0; i < 38; ++i) {
    if (text[i] == u'\0') return CO_E_CLASSSTRING;
    if (kPattern[i] != u'.' && text[i] != kPattern[i]) return CO_E_CLASSSTRING;
  }
  if (text[38] != u'\0') return CO_E_CLASSSTRING;
  CLSID parsed{};
  std::uint32_t v;
  if (!ReadHex(text, 1, 8, &parsed.Data1)) return CO_E_CLASSSTRING;
  if (!ReadHex(text, 10, 4, &v)) return CO_E_CLASSSTRING;
  parsed.Data2 = static_cast<std::uint16_t>(v);
  if (!ReadHex(text, 15, 4, &v)) return CO_E_CLASSSTRING;
  parsed.Data3 = static_cast<std::uint16_t>(v);
  constexpr int kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kByteAt[i], 2, &v)) return CO_E_CLASSSTRING;
    parsed.Data4[i] = static_cast<std::uint8_t>(v);
  }
  *clsid = parsed;
  return S_OK;
}
