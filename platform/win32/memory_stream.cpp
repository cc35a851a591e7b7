/*
 * Implements the memory stream over a global block. A reference-counted object keeps its own size
 * and position; reads copy out of the block, and writes grow it through GrowBlock. Read, Write and
 * the in-place calls look the block up again each time, so once the block is freed they fail
 * instead of touching it. The free functions reach the stream's block or bytes directly, and their
 * dynamic_cast lets through only streams made here.
 */
#include <algorithm>
#include <cstring>

#include "platform/win32/hglobal_internal.h"
#include "platform/win32/live_objects.h"

namespace {

class HGlobalStream final : public IStream {
 public:
  // size_ starts at the block's size, so a stream over an existing 100-byte block reads those 100
  // bytes, while a stream over a new empty block starts at size 0.
  HGlobalStream(HGLOBAL block, bool deleteOnRelease)
      : block_(block), deleteOnRelease_(deleteOnRelease), size_(GlobalSize(block)) {
    CountLive(LiveKind::Stream, +1);
  }

  ULONG AddRef() override { return ++references_; }

  // The last Release deletes the stream, and the destructor then frees the block when
  // deleteOnRelease was asked for.
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (read != nullptr) *read = 0;
    if (buffer == nullptr && count > 0) return E_INVALIDARG;
    GlobalBlock* block = LiveBlock(block_);
    if (block == nullptr) return E_FAIL;
    // A Seek may leave the position past the end; available is then 0, so the read succeeds with 0
    // bytes.
    std::uint64_t available = position_ < size_ ? size_ - position_ : 0;
    ULONG n = static_cast<ULONG>(std::min<std::uint64_t>(count, available));
    if (n > 0) std::memcpy(buffer, block->data + position_, n);
    position_ += n;
    if (read != nullptr) *read = n;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (buffer == nullptr && count > 0) return E_INVALIDARG;
    if (LiveBlock(block_) == nullptr) return E_FAIL;
    if (count == 0) return S_OK;
    std::uint8_t* at = Reserve(count);
    if (at == nullptr) return E_OUTOFMEMORY;
    std::memcpy(at, buffer, count);
    if (written != nullptr) *written = count;
    return S_OK;
  }

  // Room for count bytes at the position, the position moved past them; null when the block
  // is gone or cannot grow.
  std::uint8_t* Reserve(std::uint64_t count) {
    GlobalBlock* block = LiveBlock(block_);
    // GrowBlock gets fillFrom = position_, so a gap left by seeking past the end is zeroed and
    // only the bytes about to be written stay unset: at size 10, seeking to 20 and writing 5
    // zeroes bytes 10 to 19.
    const std::uint64_t end = position_ + count;
    if (block == nullptr || end > kMaxBlockBytes ||
        !GrowBlock(*block, static_cast<std::size_t>(end), static_cast<std::size_t>(position_)))
      return nullptr;
    std::uint8_t* at = block->data + position_;
    position_ = end;
    // size_ is the stream's length, not the block's capacity, which grows by doubling: writing 3
    // bytes and then 1 byte leaves size_ 4 in a 6-byte block.
    size_ = std::max(size_, end);
    return at;
  }

  HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) override {
    std::int64_t base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(position_); break;
      case STREAM_SEEK_END: base = static_cast<std::int64_t>(size_); break;
      default: return E_INVALIDARG;
    }
    // A position before the start is refused; one past the end is fine (a write there grows the
    // block), but never past what a block can hold.
    if ((move < 0 && -move > base) || (move > 0 && move > static_cast<std::int64_t>(kMaxBlockBytes)))
      return E_INVALIDARG;
    position_ = static_cast<std::uint64_t>(base + move);
    if (newPosition != nullptr) *newPosition = position_;
    return S_OK;
  }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return E_INVALIDARG;
    // This reports the stream's length, not GlobalSize, which can be larger after doubling.
    stat->cbSize = size_;
    return S_OK;
  }

  HGLOBAL Block() const { return block_; }

  bool ReadInPlace(const std::uint8_t** data, std::size_t* size) {
    GlobalBlock* block = LiveBlock(block_);
    if (block == nullptr) return false;
    *size = position_ < size_ ? static_cast<std::size_t>(size_ - position_) : 0;
    *data = *size > 0 ? block->data + position_ : nullptr;
    // The position moves to the end, as reading all the bytes would.
    position_ += *size;
    return true;
  }

 private:
  ~HGlobalStream() override {
    if (deleteOnRelease_) GlobalFree(block_);
    CountLive(LiveKind::Stream, -1);
  }

  HGLOBAL block_;
  bool deleteOnRelease_;
  ULONG references_ = 1;
  std::uint64_t size_;  // what was written, or the block's size at the start
  std::uint64_t position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  if (block == nullptr) {
    // A null block becomes a new empty block, which gets memory only on the first write.
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (block == nullptr) return E_OUTOFMEMORY;
  } else if (LiveBlock(block) == nullptr) {
    return E_INVALIDARG;
  }
  *stream = new HGlobalStream(block, deleteOnRelease != 0);
  return S_OK;
}

bool ReadInPlace(IStream* stream, const std::uint8_t** data, std::size_t* size) {
  auto* ours = dynamic_cast<HGlobalStream*>(stream);
  return ours != nullptr && ours->ReadInPlace(data, size);
}

std::uint8_t* WriteInPlace(IStream* stream, std::size_t count) {
  auto* ours = dynamic_cast<HGlobalStream*>(stream);
  // A count of 0 also returns null, so a null result does not always mean the memory could not be
  // had.
  return ours != nullptr && count > 0 ? ours->Reserve(count) : nullptr;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (block == nullptr) return E_INVALIDARG;
  *block = nullptr;
  auto* ours = dynamic_cast<HGlobalStream*>(stream);
  if (ours == nullptr) return E_INVALIDARG;
  *block = ours->Block();
  return S_OK;
}
