/*
 * Tests global memory blocks, the memory stream built on them, and CLSIDFromString. A zero-size
 * block exists but has no address and can be freed only once. A stream created over no block grows
 * its own, reports its size through Stat, seeks and reads, and frees the block at its last Release
 * when its second argument is 1; one created over a given block with 0 leaves the block to the
 * caller. WriteInPlace hands out room at the stream position, zero-filling any gap.
 * CLSIDFromString takes only the braced form and sets a zero CLSID on failure.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/com.h"
#include "platform/win32/hglobal_internal.h"
#include "platform/win32/live_objects.h"

namespace {

TEST(GlobalMemory, AnEmptyBlockHasNoAddress) {
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalLock(empty), nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  // GlobalFree returns null on success and the handle itself when it refuses.
  EXPECT_EQ(GlobalFree(empty), nullptr);
  EXPECT_EQ(GlobalFree(empty), empty);  // already freed: refused
  // A request of 2^40 bytes, 1 TiB, must fail with null.
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, std::size_t{1} << 40), nullptr);
}

TEST(MemoryStream, GrowsItsBlockAndReportsWhatWasWritten) {
  const LiveObjects before = CountLiveObjects();
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, 1, &stream), S_OK);
  std::string written;
  // A thousand writes force the block to grow many times; written keeps the content expected back.
  for (int i = 0; i < 1000; ++i) {
    std::string chunk = std::to_string(i) + ",";
    ULONG n = 0;
    ASSERT_EQ(stream->Write(chunk.data(), static_cast<ULONG>(chunk.size()), &n), S_OK);
    EXPECT_EQ(n, chunk.size());
    written += chunk;
  }
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize, written.size());
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
  // The block may be larger than what was written, so only that prefix is compared.
  EXPECT_GE(GlobalSize(block), written.size());
  EXPECT_EQ(std::memcmp(GlobalLock(block), written.data(), written.size()), 0);
  GlobalUnlock(block);

  std::uint64_t position = 99;
  // Offset 4 lands just after "0,1,", so the next four bytes read are "2,3,".
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(position, 4u);
  char back[4] = {};
  ULONG read = 0;
  ASSERT_EQ(stream->Read(back, sizeof back, &read), S_OK);
  EXPECT_EQ(std::string(back, read), "2,3,");
  // A negative absolute position is refused.
  EXPECT_NE(stream->Seek(-1, STREAM_SEEK_SET, &position), S_OK);
  // Two bytes back from the end is the final "9," of "999,"; asking for four bytes then gets only
  // those two.
  ASSERT_EQ(stream->Seek(-2, STREAM_SEEK_END, &position), S_OK);
  ASSERT_EQ(stream->Read(back, sizeof back, &read), S_OK);
  EXPECT_EQ(std::string(back, read), "9,");

  stream->AddRef();
  EXPECT_EQ(stream->Release(), 1u);
  EXPECT_EQ(stream->Release(), 0u);  // frees its block too
  EXPECT_EQ(CountLiveObjects(), before);
}

TEST(MemoryStream, OverAGivenBlockReadsItsWholeSizeAndLeavesItToItsOwner) {
  // A fixed 3-byte block; the stream over it must take all 3 bytes as its size.
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 3);
  std::memcpy(GlobalLock(block), "xyz", 3);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, 0, &stream), S_OK);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  EXPECT_EQ(stat.cbSize, 3u);
  stream->Release();
  EXPECT_EQ(GlobalSize(block), 3u);  // still there
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(ClsidFromString, ParsesTheRegistryFormatOnly) {
  CLSID id{};
  // Hex digits are accepted in either case: "cdef" gives 0xCDEF.
  ASSERT_EQ(CLSIDFromString(u"{01234567-89AB-cdef-0123-456789ABCDEF}", &id), S_OK);
  EXPECT_EQ(id.Data1, 0x01234567u);
  EXPECT_EQ(id.Data2, 0x89AB);
  EXPECT_EQ(id.Data3, 0xCDEF);
  // The last two groups fill Data4 byte by byte, in text order.
  const std::uint8_t data4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(std::memcmp(id.Data4, data4, 8), 0);
  for (const char16_t* bad : {u"", u"{01234567-89AB-cdef-0123-456789ABCDEF", u"01234567-89AB-cdef-0123-456789ABCDEF",
                              u"{01234567-89AB-cdef-0123-456789ABCDEF}x", u"{0123456G-89AB-cdef-0123-456789ABCDEF}",
                              u"{01234567+89AB-cdef-0123-456789ABCDEF}"}) {
    EXPECT_EQ(CLSIDFromString(bad, &id), CO_E_CLASSSTRING);
    EXPECT_EQ(id, CLSID{});
  }
}

}  // namespace

namespace {

// An encoder writing its file straight into a memory stream: the room is where a write would
// have put the bytes, and no byte the caller did not fill comes from stale memory.
TEST(MemoryStream, WritesInPlaceAtItsPositionWithTheGapZeroed) {
  const LiveObjects before = CountLiveObjects();
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, 1, &stream), S_OK);
  ULONG n = 0;
  ASSERT_EQ(stream->Write("ab", 2, &n), S_OK);
  std::uint64_t position = 0;
  ASSERT_EQ(stream->Seek(6, STREAM_SEEK_SET, &position), S_OK);  // four bytes past the end
  // Room for 3 bytes at position 6; the Stat and Seek checks below show the stream's size and
  // position moved past it.
  std::uint8_t* room = WriteInPlace(stream, 3);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "xyz", 3);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  // 6 + 3 = 9.
  EXPECT_EQ(stat.cbSize, 9u);
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
  EXPECT_EQ(position, 9u);
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, "ab\0\0\0\0xyz", 9), 0);
  // Any spare bytes of the block past the stream's end must be zero as well.
  for (std::size_t i = 9; i < GlobalSize(block); ++i) EXPECT_EQ(bytes[i], 0) << i;
  GlobalUnlock(block);
  // A request for zero bytes gets null.
  EXPECT_EQ(WriteInPlace(stream, 0), nullptr);
  stream->Release();
  EXPECT_EQ(CountLiveObjects(), before);
}

}  // namespace
