#include "platform/win32/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Above glibc's default threshold (128 KiB, raised only as big blocks are freed) every picture
// buffer is a fresh mapping whose pages fault in one by one; up to this size they come from the
// heap. Larger pictures (a huge material) are still mapped and given back at once.
constexpr int kHeapUpTo = 32 << 20;
// Free memory at the top of a heap kept for reuse: most of a still skin's working set. More only
// raised the peak (the encoder's threads each keep a heap of their own).
constexpr int kKeepFree = 32 << 20;
// What the first skin is given in place, one step at a time: the buffers a still skin makes
// after the canvas (the material, the file image, the decoded copy, the PNG). More raised the
// peak without making the first skin faster.
constexpr std::size_t kPrefaultStep = std::size_t{8} << 20;
constexpr int kPrefaultSteps = 3;
// Heap made present at start, in one call: a fresh process that makes a skin at once spent a
// third of its time in page faults, one for every page of its first buffers.
constexpr std::size_t kPopulate = std::size_t{24} << 20;

std::vector<void*> g_prefaulted;
bool g_prefaultDone = false;

}  // namespace

void KeepPictureBuffersForReuse() {
  mallopt(M_MMAP_THRESHOLD, kHeapUpTo);
  mallopt(M_TRIM_THRESHOLD, kKeepFree);
  // The block's pages stay with the heap when it is freed (below kKeepFree). A kernel without
  // the call leaves them to the faults.
  if (void* block = std::malloc(kPopulate)) {
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + 4095) & ~std::uintptr_t{4095};
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + kPopulate) & ~std::uintptr_t{4095};
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    std::free(block);
  }
}

bool PrefaultPictureBuffers() {
  if (g_prefaultDone) return false;
  if (static_cast<int>(g_prefaulted.size()) < kPrefaultSteps) {
    void* block = std::malloc(kPrefaultStep);
    if (block != nullptr) {
      // Not zero: malloc and a zero fill would be turned into a calloc that touches nothing.
      std::memset(block, 0xA5, kPrefaultStep);
      g_prefaulted.push_back(block);
      return true;
    }
  }
  // Freed together, the blocks join into one free stretch of touched pages.
  for (void* block : g_prefaulted) std::free(block);
  g_prefaulted.clear();
  g_prefaulted.shrink_to_fit();
  g_prefaultDone = true;
  return false;
}
