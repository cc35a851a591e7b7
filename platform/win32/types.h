#pragma once
// The value types every part of the program passes around.
#include <cstdint>
#include <string>
#include <vector>

// A text: bytes in the platform's ANSI code page (here GB18030, a superset of code page 936).
// The empty text stands for a field that is not filled in.
using Text = std::string;

// An owned, counted sequence of bytes; image bytes are a whole image file held this way.
using ByteArray = std::vector<std::uint8_t>;

// A colour as a colour picker yields it: 0x00BBGGRR, red in the least significant byte.
using ColourValue = std::uint32_t;

// UTF-16 code unit, as the imaging and COM interfaces take it.
using WCHAR = char16_t;
using BOOL = int;
using UINT = unsigned int;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
