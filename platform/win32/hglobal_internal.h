#pragma once
// Global memory blocks as the memory streams over them see them.
#include <cstddef>
#include <cstdint>

#include "platform/win32/com.h"

// Neither a block nor a stream over one grows past what a 32-bit process could address.
constexpr std::size_t kMaxBlockBytes = 0x7FFFFFFF;

struct GlobalBlock {
  std::uint8_t* data = nullptr;  // malloc'd; null for an empty block
  std::size_t size = 0;
  int locks = 0;
};

// The block behind a handle, or null for a handle that is not a live block.
GlobalBlock* LiveBlock(HGLOBAL block);
// Grows the block to at least bytes (doubling, so that appending costs no copy per write); the
// new bytes are zero, except those from fillFrom up to bytes, which the caller is about to fill.
// False when the memory cannot be had; the block is then unchanged.
bool GrowBlock(GlobalBlock& block, std::size_t bytes, std::size_t fillFrom = kMaxBlockBytes);

// The bytes of a memory stream from its position to its end, where they lie, with the position
// moved to the end as reading them all would; for decoding a picture without copying it first.
// False (nothing moved) for a stream of another kind or over a block that is gone.
bool ReadInPlace(IStream* stream, const std::uint8_t** data, std::size_t* size);
// Room for count bytes at a memory stream's position, as a write of them would take, for an
// encoder to write its file straight into the stream; the position moves past them. The caller
// fills every one of them at once. Null (nothing changed) for a stream of another kind or when
// the memory cannot be had.
std::uint8_t* WriteInPlace(IStream* stream, std::size_t count);
