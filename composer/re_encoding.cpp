#include "composer/re_encoding.h"

#include <cstring>

#include "composer/text_drawing.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gui/whole_files.h"
#include "platform/gui/trimming.h"
#include "platform/win32/hglobal.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/owner.h"

ByteArray ToWideTextCp936(const Text& text, bool dropTerminator) {
  if (text.empty()) return {};
  // Units needed, the terminator included.
  const int units = MultiByteToWideChar(CP_936, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(CP_936, 0, text.c_str(), -1, wide.data(), units) == 0) return {};
  ByteArray buffer(wide.size() * 2, 0);
  for (std::size_t i = 0; i < wide.size(); ++i) {  // little-endian, whatever the machine
    buffer[2 * i] = static_cast<std::uint8_t>(wide[i] & 0xFF);
    buffer[2 * i + 1] = static_cast<std::uint8_t>(wide[i] >> 8);
  }
  if (dropTerminator) buffer.resize(buffer.size() - 2);
  return buffer;
}

namespace {

// The class identifiers of the built-in encoders, in registry format (code page 936). Their first
// groups end 00, 01, 02, 05, 06: they do not follow the encoder numbers.
const char* EncoderClassText(int encoderNumber) {
  switch (encoderNumber) {
    case 1: return "{557CF400-1A04-11D3-9A73-0000F81EF32E}";  // BMP
    case 2: return "{557CF401-1A04-11D3-9A73-0000F81EF32E}";  // JPEG
    case 3: return "{557CF402-1A04-11D3-9A73-0000F81EF32E}";  // GIF
    case 4: return "{557CF405-1A04-11D3-9A73-0000F81EF32E}";  // TIFF
    case 5: return "{557CF406-1A04-11D3-9A73-0000F81EF32E}";  // PNG
    default: return nullptr;
  }
}

// An imaging instance of this call's own; the process-wide one is not touched.
class ImagingSession {
 public:
  ImagingSession() {
    GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
    started_ = GdiplusStartup(&token_, &input, nullptr) == Ok;
  }
  ~ImagingSession() {
    if (started_) GdiplusShutdown(token_);
  }
  ImagingSession(const ImagingSession&) = delete;
  ImagingSession& operator=(const ImagingSession&) = delete;
  bool started() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

void ReleaseStream(IStream* stream) { stream->Release(); }
void DisposeImage(GpImage* image) { GdipDisposeImage(image); }
using StreamOwner = Owner<IStream*, ReleaseStream>;
using ImageOwner = Owner<GpImage*, DisposeImage>;

// A lock on a global block, given back when it ends.
class BlockLock {
 public:
  explicit BlockLock(HGLOBAL block) : block_(block), address_(GlobalLock(block)) {}
  ~BlockLock() {
    if (address_ != nullptr) GlobalUnlock(block_);
  }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  const std::uint8_t* address() const { return static_cast<const std::uint8_t*>(address_); }

 private:
  HGLOBAL block_;
  void* address_;
};

CLSID ParseEncoderClass(int encoderNumber) {
  CLSID clsid{};  // all zero names no encoder
  if (const char* text = EncoderClassText(encoderNumber)) {
    CLSIDFromString(WideView(ToWideTextCp936(text)).data(), &clsid);
  }
  return clsid;
}

constexpr BOOL kDeleteOnRelease = 1;

// An input stream that owns a fixed block holding a copy of bytes; null when the block or the
// stream cannot be had.
StreamOwner OpenInputStream(const ByteArray& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
  if (block == nullptr) return {};
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, kDeleteOnRelease, &stream) != S_OK) {
    GlobalFree(block);  // no stream took it over
    return {};
  }
  // The copy follows the stream's creation; the stream reads the block only later.
  if (void* address = GlobalLock(block); address != nullptr) {
    std::memcpy(address, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return StreamOwner(stream);
}

// outputBytes: null when the caller does not want the encoded bytes back, which then are not
// copied out of the stream at all (a still skin's PNG is megabytes).
int Convert(const ByteArray& imageBytes, int encoderNumber, const Text& outputPath, ByteArray* outputBytes) {
  // Declared so that they end in this order: the output block unlocked, the image disposed, the
  // nested instance shut down, the input stream released (freeing the input block), the output
  // stream released (freeing the output block).
  StreamOwner outputStream;
  StreamOwner inputStream;
  ImagingSession session;
  if (!session.started()) return 0;
  const CLSID clsid = ParseEncoderClass(encoderNumber);
  inputStream = OpenInputStream(imageBytes);
  if (!inputStream) return 0;

  GpBitmap* decoded = nullptr;
  GdipCreateBitmapFromStream(inputStream.get(), &decoded);
  ImageOwner image(decoded);
  IStream* output = nullptr;
  CreateStreamOnHGlobal(nullptr, kDeleteOnRelease, &output);
  outputStream.reset(output);
  // Undecodable bytes, an unknown encoder or a failed encoding leave the output stream empty.
  GdipSaveImageToStream(image.get(), outputStream.get(), &clsid, nullptr);

  HGLOBAL outputBlock = nullptr;
  GetHGlobalFromStream(outputStream.get(), &outputBlock);
  BlockLock lock(outputBlock);
  // An empty stream has an empty block, and an empty block has no address.
  if (lock.address() == nullptr) return 0;
  // The block can be larger than what was written; only the stream's own size counts.
  STATSTG stat{};
  if (outputStream->Stat(&stat, STATFLAG_NONAME) != S_OK) return 0;
  const std::uint8_t* encoded = lock.address();
  const auto size = static_cast<std::size_t>(stat.cbSize);
  // A blank path writes no file, but a path is used exactly as given. A file that cannot be
  // written is a failure: the caller would otherwise take the old file for the new one.
  if (!TrimText(outputPath).empty() && !WriteWholeFile(outputPath, encoded, size)) return 0;
  if (outputBytes != nullptr) outputBytes->assign(encoded, encoded + size);
  return 1;
}

}  // namespace

int ConvertImageBytes(const ByteArray& imageBytes, int encoderNumber, const Text& outputPath,
                      ByteArray& outputBytes) {
  return Convert(imageBytes, encoderNumber, outputPath, &outputBytes);
}

int ConvertImageBytes(const ByteArray& imageBytes, int encoderNumber, const Text& outputPath) {
  return Convert(imageBytes, encoderNumber, outputPath, nullptr);
}
