#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win32/hglobal_internal.h"
#include "platform/win32/live_objects.h"

namespace {

struct FreeDeleter {
  void operator()(GlobalBlock* block) const {
    std::free(block->data);
    delete block;
  }
};

// Every live handle is registered, so that a stale or foreign handle is refused, not followed.
std::unordered_map<GlobalBlock*, std::unique_ptr<GlobalBlock, FreeDeleter>> g_blocks;

}  // namespace

GlobalBlock* LiveBlock(HGLOBAL block) {
  return block != nullptr && g_blocks.contains(block) ? block : nullptr;
}

bool GrowBlock(GlobalBlock& block, std::size_t bytes, std::size_t fillFrom) {
  if (bytes <= block.size) return true;
  if (bytes > kMaxBlockBytes) return false;
  std::size_t capacity = std::max(bytes, std::min(block.size * 2, kMaxBlockBytes));
  auto* data = static_cast<std::uint8_t*>(std::realloc(block.data, capacity));
  if (data == nullptr) return false;
  // Whatever the caller does not fill is zeroed: no stale heap bytes in a block.
  const std::size_t zeroUpTo = std::clamp(fillFrom, block.size, bytes);
  std::memset(data + block.size, 0, zeroUpTo - block.size);
  std::memset(data + bytes, 0, capacity - bytes);
  block.data = data;
  block.size = capacity;
  return true;
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if ((flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) != 0 || bytes > kMaxBlockBytes) return nullptr;
  std::unique_ptr<GlobalBlock, FreeDeleter> block(new GlobalBlock);
  if (bytes > 0) {
    // Always zeroed: no stale heap bytes can reach a file through a block.
    block->data = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (block->data == nullptr) return nullptr;
    block->size = bytes;
  }
  HGLOBAL handle = block.get();
  g_blocks.emplace(handle, std::move(block));
  CountLive(LiveKind::Block, +1);
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  GlobalBlock* block = LiveBlock(handle);
  if (block == nullptr || block->size == 0) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  GlobalBlock* block = LiveBlock(handle);
  if (block == nullptr || block->locks == 0) return 0;
  --block->locks;
  return block->locks > 0;  // still locked
}

std::size_t GlobalSize(HGLOBAL handle) {
  GlobalBlock* block = LiveBlock(handle);
  return block == nullptr ? 0 : block->size;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  if (handle == nullptr) return nullptr;
  if (LiveBlock(handle) == nullptr) return handle;
  g_blocks.erase(handle);
  CountLive(LiveKind::Block, -1);
  return nullptr;
}
