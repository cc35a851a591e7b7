// Reads a GIF record by record with giflib. Open finds the complete frames without decoding their
// pixels (the compressed blocks are only walked over); GetFrameImage decodes frames in order onto
// one canvas of the logical screen's size, so memory holds the file, the canvas, the part of
// the canvas that a "restore to previous" frame covers, and a small record per frame whose colour
// table stays in the file's bytes.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/gif/gif.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/little_endian.h"
#include "platform/win32/owner.h"
#include "platform/win32/regular_file.h"

namespace {

// A GIF larger than this is not read: it cannot be a material picture.
constexpr std::size_t kMaxFileSize = std::size_t{512} << 20;

// giflib reads from the file's bytes in memory; the decoder moves the position itself to jump to
// a frame it found before.
struct MemoryInput {
  const ByteArray* bytes = nullptr;
  size_t position = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  const size_t left = input->bytes->size() - std::min(input->position, input->bytes->size());
  const size_t count = std::min(left, static_cast<size_t>(std::max(wanted, 0)));
  if (count > 0) std::memcpy(out, input->bytes->data() + input->position, count);
  input->position += count;
  return static_cast<int>(count);
}

void CloseGifReader(GifFileType* gif) { DGifCloseFile(gif, nullptr); }
using GifReader = Owner<GifFileType*, CloseGifReader>;

GifReader OpenReader(MemoryInput& input) {
  input.position = 0;
  int error = 0;
  return GifReader(DGifOpen(&input, ReadMemory, &error));
}

void Put16(ByteArray& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}
void Put32(ByteArray& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A 32-bit BMP with a BITMAPV5HEADER and an alpha mask, top row first: the pixels are the
// canvas's words (0xAARRGGBB) as they lie in memory.
ByteArray CanvasToBmp(const std::vector<std::uint32_t>& canvas, int width, int height) {
  constexpr std::uint32_t kHeadersSize = 14 + 124;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(canvas.size() * 4);
  ByteArray out;
  out.reserve(kHeadersSize + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kHeadersSize + pixelBytes);
  Put32(out, 0);
  Put32(out, kHeadersSize);
  Put32(out, 124);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(-height));  // negative: top row first
  Put16(out, 1);                                    // planes
  Put16(out, 32);                                   // bits per pixel
  Put32(out, 3);                                    // BI_BITFIELDS
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // colours important
  Put32(out, 0x00FF0000);
  Put32(out, 0x0000FF00);
  Put32(out, 0x000000FF);
  Put32(out, 0xFF000000);
  Put32(out, 0x73524742);                   // 'sRGB'
  out.insert(out.end(), 36 + 12, 0);        // end points, gamma: unused with sRGB
  Put32(out, 4);                            // LCS_GM_IMAGES
  out.insert(out.end(), 12, 0);             // no profile; reserved
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(canvas.data());
  out.insert(out.end(), pixels, pixels + pixelBytes);
  return out;
}

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
};

}  // namespace

// A frame's record keeps no colour table of its own (info.colourTable stays empty): the table is
// read from the file's bytes when needed, so a thousand frames under one global table cost a
// thousand small records, not a thousand copies of the table.
struct GifFrameEntry {
  GifFrameInfo info;
  size_t offset = 0;       // of the image separator in the file
  size_t tableOffset = 0;  // of the frame's colour table (local, else global) in the file
  int tableColours = 0;    // 0: neither table is there
};

struct GifDecoderState {
  ByteArray file;
  MemoryInput input;
  GifImageInfo image;
  std::vector<GifFrameEntry> frames;
  std::vector<std::uint32_t> canvas;  // the picture of frame `shown`, before its disposal
  int shown = 0;
  std::vector<std::uint32_t> underShown;  // what frame `shown` covered, when it restores it

  Rect Visible(const GifFrameInfo& frame) const {
    return {frame.left, frame.top, std::min<int>(frame.left + frame.width, image.width),
            std::min<int>(frame.top + frame.height, image.height)};
  }

  bool Scan();
  GifStatus Find(std::uint64_t pixelLimit);
  const std::uint8_t* Table(const GifFrameEntry& entry) const { return file.data() + entry.tableOffset; }
  void Draw(int n);
  void Dispose(int n);
  void Advance(int n);
};

// Walks the records, keeping each frame whose compressed data is all there. Stops at the first
// record that is cut off or broken; false when the file is no GIF at all.
bool GifDecoderState::Scan() {
  GifReader gif = OpenReader(input);
  if (!gif) return false;
  image.width = static_cast<std::uint16_t>(gif->SWidth);
  image.height = static_cast<std::uint16_t>(gif->SHeight);
  image.backgroundIndex = static_cast<std::uint8_t>(gif->SBackGroundColor);
  image.loopExtension = 0;
  GifFrameInfo pending;  // what the graphic control extension before the next frame said
  pending.delay = 0;
  bool haveComment = false;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      const size_t offset = input.position - 1;
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
      int codeSize = 0;
      GifByteType* block = nullptr;
      bool complete = DGifGetCode(gif.get(), &codeSize, &block) == GIF_OK;
      while (complete && block) complete = DGifGetCodeNext(gif.get(), &block) == GIF_OK;
      if (!complete) break;
      const GifImageDesc& desc = gif->Image;
      // The global table follows the 13-byte header; a local one, the 10-byte descriptor.
      const ColorMapObject* table = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
      GifFrameEntry entry{pending, offset, desc.ColorMap ? offset + 10 : table ? 13 : 0, table ? table->ColorCount : 0};
      entry.info.left = static_cast<std::uint16_t>(desc.Left);
      entry.info.top = static_cast<std::uint16_t>(desc.Top);
      entry.info.width = static_cast<std::uint16_t>(desc.Width);
      entry.info.height = static_cast<std::uint16_t>(desc.Height);
      entry.info.interlaced = desc.Interlace ? 1 : 0;
      frames.push_back(std::move(entry));
      // giflib keeps a record of every descriptor it reads, with a copy of its local table: drop
      // it, as nothing here uses it, so that the reader's memory does not grow with the frames.
      GifFreeSavedImages(gif.get());
      gif->ImageCount = 0;
      pending = GifFrameInfo{};
      pending.delay = 0;
      continue;
    }
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) break;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
      GraphicsControlBlock control;
      // A block of another length than 4 (an empty one, say) is ignored.
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        pending.delay = static_cast<std::uint32_t>(control.DelayTime) * 10;
        pending.disposal = static_cast<std::uint8_t>(control.DisposalMode);
        pending.hasTransparency = control.TransparentColor != NO_TRANSPARENT_COLOR;
        pending.transparentIndex = static_cast<std::uint8_t>(std::max(control.TransparentColor, 0));
      }
    }
    const bool isLoop = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                        (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                         std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
    const bool isComment = code == COMMENT_EXT_FUNC_CODE && !haveComment;
    bool first = true;
    bool ok = true;
    while (ok && block) {
      if (isComment) image.comment.append(reinterpret_cast<const char*>(block + 1), block[0]);
      if (isLoop && !first && block[0] >= 3 && block[1] == 1) {
        image.loopExtension = 1;
        image.loopCount = ReadLe16(block + 2);
      }
      first = false;
      ok = DGifGetExtensionNext(gif.get(), &block) == GIF_OK;
    }
    if (!ok) break;
    haveComment = haveComment || isComment;
  }
  return true;
}

// Paints frame n (from 1) onto the canvas. Pixels whose index is transparent or past the colour
// table (all of them when there is no table) leave the canvas as it is; so does every row from
// the first one that the data does not complete, because it is cut short or corrupt.
void GifDecoderState::Draw(int n) {
  const GifFrameEntry& entry = frames[n - 1];
  const GifFrameInfo& frame = entry.info;
  const Rect visible = Visible(frame);
  if (visible.empty()) return;
  GifReader gif = OpenReader(input);
  if (!gif) return;
  input.position = frames[n - 1].offset;
  GifRecordType type;
  if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR || DGifGetImageDesc(gif.get()) == GIF_ERROR) return;

  const size_t colours = static_cast<size_t>(entry.tableColours);
  const std::uint8_t* table = Table(entry);
  std::uint32_t palette[256];
  for (size_t i = 0; i < 256; ++i) {
    const bool usable = i < colours && !(frame.hasTransparency && i == frame.transparentIndex);
    palette[i] = usable ? 0xFF000000u | table[i * 3] << 16 | table[i * 3 + 1] << 8 | table[i * 3 + 2]
                        : 0;  // 0: leave the canvas pixel
  }
  std::vector<GifPixelType> row(frame.width);
  // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
  // every 2nd from 1.
  static constexpr int kPassStart[] = {0, 4, 2, 1};
  static constexpr int kPassStep[] = {8, 8, 4, 2};
  const int passes = frame.interlaced ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.interlaced ? kPassStart[pass] : 0;
    const int step = frame.interlaced ? kPassStep[pass] : 1;
    for (int y = start; y < frame.height; y += step) {
      // Rows below the screen matter to no one; a plain frame stops decoding there.
      if (!frame.interlaced && frame.top + y >= visible.bottom) return;
      if (DGifGetLine(gif.get(), row.data(), frame.width) == GIF_ERROR) return;
      const int canvasY = frame.top + y;
      if (canvasY >= visible.bottom) continue;
      std::uint32_t* out = &canvas[static_cast<size_t>(canvasY) * image.width];
      for (int x = visible.left; x < visible.right; ++x) {
        const std::uint32_t colour = palette[row[x - frame.left]];
        if (colour) out[x] = colour;
      }
    }
  }
}

// What frame n asks to be done with its rectangle before the next frame is drawn.
void GifDecoderState::Dispose(int n) {
  const GifFrameInfo& frame = frames[n - 1].info;
  const Rect visible = Visible(frame);
  if (visible.empty() || (frame.disposal != DISPOSE_BACKGROUND && frame.disposal != DISPOSE_PREVIOUS)) return;
  const int width = visible.right - visible.left;
  for (int y = visible.top; y < visible.bottom; ++y) {
    std::uint32_t* out = &canvas[static_cast<size_t>(y) * image.width + visible.left];
    if (frame.disposal == DISPOSE_BACKGROUND)
      std::fill(out, out + width, 0u);
    else
      std::copy_n(&underShown[static_cast<size_t>(y - visible.top) * width], width, out);
  }
}

// Brings the canvas to frame n, from the start when n lies behind the frame shown.
void GifDecoderState::Advance(int n) {
  if (canvas.empty() || n < shown) {
    canvas.assign(static_cast<size_t>(image.width) * image.height, 0);
    shown = 0;
  }
  while (shown < n) {
    if (shown > 0) Dispose(shown);
    const GifFrameInfo& next = frames[shown].info;
    underShown.clear();
    const Rect visible = Visible(next);
    if (next.disposal == DISPOSE_PREVIOUS && !visible.empty()) {
      for (int y = visible.top; y < visible.bottom; ++y) {
        const auto* from = &canvas[static_cast<size_t>(y) * image.width];
        underShown.insert(underShown.end(), from + visible.left, from + visible.right);
      }
    }
    ++shown;
    Draw(shown);
  }
}

GifDecoder::GifDecoder() : state_(std::make_unique<GifDecoderState>()) {}
GifDecoder::~GifDecoder() = default;

GifStatus GifDecoder::Create() { return Close(); }

// Finds the frames in the file's bytes, once they are in place.
GifStatus GifDecoderState::Find(std::uint64_t pixelLimit) {
  input.bytes = &file;
  if (!Scan()) return GifStatus::ReadFailed;
  // A zero logical screen (seen in the wild) takes the frames' extent, as browsers do.
  if (image.width == 0 || image.height == 0) {
    for (const GifFrameEntry& entry : frames) {
      image.width = static_cast<std::uint16_t>(std::min(65535, std::max<int>(image.width, entry.info.left + entry.info.width)));
      image.height = static_cast<std::uint16_t>(std::min(65535, std::max<int>(image.height, entry.info.top + entry.info.height)));
    }
  }
  if (static_cast<std::uint64_t>(image.width) * image.height > pixelLimit) return GifStatus::TooLarge;
  image.frameCount = static_cast<std::int32_t>(frames.size());
  return GifStatus::Ok;
}

GifStatus GifDecoder::Open(const Text& path, std::uint64_t pixelLimit) {
  Close();
  const GifStatus status =
      ReadRegularFile(AnsiToQString(path), kMaxFileSize, &state_->file) ? state_->Find(pixelLimit) : GifStatus::ReadFailed;
  if (status != GifStatus::Ok) Close();
  return status;
}

GifStatus GifDecoder::OpenBytes(const std::uint8_t* data, std::size_t size, std::uint64_t pixelLimit) {
  Close();
  if ((data == nullptr && size > 0) || size > kMaxFileSize) return GifStatus::ReadFailed;
  state_->file.assign(data, data + size);
  const GifStatus status = state_->Find(pixelLimit);
  if (status != GifStatus::Ok) Close();
  return status;
}

GifImageInfo GifDecoder::GetImageInfo() const { return state_->image; }

ByteArray GifDecoder::GetFrameImage(int n) {
  GifDecoderState& s = *state_;
  if (n < 1 || n > s.image.frameCount) return {};
  s.Advance(n);
  return CanvasToBmp(s.canvas, s.image.width, s.image.height);
}

GifFrameInfo GifDecoder::GetFrameInfo(int n) const {
  if (n < 1 || n > state_->image.frameCount) return {};
  const GifFrameEntry& entry = state_->frames[n - 1];
  GifFrameInfo info = entry.info;
  const std::uint8_t* table = state_->Table(entry);
  info.colourTable.assign(table, table + 3 * static_cast<size_t>(entry.tableColours));
  return info;
}

GifStatus GifDecoder::Close() {
  state_ = std::make_unique<GifDecoderState>();
  return GifStatus::Ok;
}
