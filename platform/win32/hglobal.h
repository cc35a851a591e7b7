#pragma once
// Global memory blocks and COM memory streams over them.
#include <cstddef>
#include <cstdint>

#include "platform/win32/types.h"

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// A block of bytes (null when it cannot be had). A block of 0 bytes is valid but has no address.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's first byte; null for a null handle or an empty block.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Returns null on success, the handle when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL block);

using ULONG = std::uint32_t;
using DWORD = std::uint32_t;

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
