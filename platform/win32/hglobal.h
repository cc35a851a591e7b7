#pragma once
// Global memory blocks. The COM memory streams over them are in platform/win32/com.h.
#include <cstddef>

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
