#pragma once
// COM as the program meets it: memory streams over global blocks, and class identifiers.
#include <cstdint>

#include "platform/win32/hglobal.h"
#include "platform/win32/types.h"

struct STATSTG {
  std::uint64_t cbSize;
};
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// A stream of bytes over a global block: the stream's size is what was written or the block's
// size, its position starts at 0, and writing past the end grows the block.
class IStream {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
  virtual HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  virtual ~IStream() = default;
};

// A stream over block, or over a new empty movable block when block is null. With
// deleteOnRelease the stream frees the block on its last Release.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);

struct CLSID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  bool operator==(const CLSID&) const = default;
};
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters, any hex case).
HRESULT CLSIDFromString(const WCHAR* text, CLSID* clsid);
