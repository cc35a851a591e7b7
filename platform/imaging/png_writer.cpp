#include "platform/imaging/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kStoredBlockMax = 65535;  // deflate's largest stored block
constexpr std::size_t kChunkOverhead = 12;      // length, type, CRC
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kHeaderBytes = 13;
constexpr std::uint32_t kMaxChunkData = 0x7FFFFFFF;

std::uint8_t* PutBigEndian(std::uint8_t* out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<std::uint8_t>(value >> shift);
  return out;
}

// A chunk's CRC covers its type and data, which lie side by side behind its length.
std::uint8_t* FinishChunk(std::uint8_t* typeAt, std::size_t dataBytes) {
  const auto crc = crc32_z(0, typeAt, 4 + dataBytes);
  return PutBigEndian(typeAt + 4 + dataBytes, static_cast<std::uint32_t>(crc));
}

std::uint8_t* PutChunkStart(std::uint8_t* out, const char type[5], std::size_t dataBytes) {
  out = PutBigEndian(out, static_cast<std::uint32_t>(dataBytes));
  std::memcpy(out, type, 4);
  return out;  // at the type
}

// Writes the signature and IHDR; returns where the next chunk starts.
std::uint8_t* PutSignatureAndHeader(std::uint8_t* out, int width, int height, bool alpha) {
  std::memcpy(out, "\x89PNG\r\n\x1a\n", kSignatureBytes);
  std::uint8_t* type = PutChunkStart(out + kSignatureBytes, "IHDR", kHeaderBytes);
  std::uint8_t* data = PutBigEndian(type + 4, static_cast<std::uint32_t>(width));
  data = PutBigEndian(data, static_cast<std::uint32_t>(height));
  // depth 8, RGBA or RGB, deflate, adaptive filtering (the only method), not interlaced
  std::memcpy(data, alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
  return FinishChunk(type, kHeaderBytes);
}

std::uint8_t* PutEnd(std::uint8_t* out) { return FinishChunk(PutChunkStart(out, "IEND", 0), 0); }

// What the pixels of a row become: RGB or RGBA bytes, from 32-bit pixels.
std::size_t RowBytes(const QImage& image) {
  return static_cast<std::size_t>(image.width()) * (image.hasAlphaChannel() ? 4 : 3);
}

// The rows as the IDAT stream holds them: a filter byte (None) before each row.
std::size_t RawBytes(const QImage& image) {
  return static_cast<std::size_t>(image.height()) * (1 + RowBytes(image));
}

std::size_t StoredZlibBytes(std::size_t raw) {
  const std::size_t blocks = std::max<std::size_t>(1, (raw + kStoredBlockMax - 1) / kStoredBlockMax);
  return 2 + blocks * 5 + raw + 4;  // header, block headers, data, Adler-32
}

// The image in one of the two 32-bit layouts the row conversion reads.
QImage ThirtyTwoBit(const QImage& image) {
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  return image.format() == format ? image : image.convertToFormat(format);
}

void ConvertRow(const QRgb* in, int width, bool alpha, std::uint8_t* out) {
  if (alpha) {
    for (int x = 0; x < width; ++x, out += 4) {
      const QRgb p = in[x];
      out[0] = static_cast<std::uint8_t>(qRed(p));
      out[1] = static_cast<std::uint8_t>(qGreen(p));
      out[2] = static_cast<std::uint8_t>(qBlue(p));
      out[3] = static_cast<std::uint8_t>(qAlpha(p));
    }
  } else {
    for (int x = 0; x < width; ++x, out += 3) {
      const QRgb p = in[x];
      out[0] = static_cast<std::uint8_t>(qRed(p));
      out[1] = static_cast<std::uint8_t>(qGreen(p));
      out[2] = static_cast<std::uint8_t>(qBlue(p));
    }
  }
}

// Writes a deflate stream of stored blocks, cutting blocks wherever the data reaches their end.
class StoredBlocks {
 public:
  StoredBlocks(std::uint8_t* out, std::size_t raw) : out_(out), left_(raw) {}
  void Append(const std::uint8_t* data, std::size_t size) {
    adler_ = adler32_z(adler_, data, size);
    while (size > 0) {
      if (inBlock_ == 0) StartBlock();
      const std::size_t n = std::min(size, inBlock_);
      std::memcpy(out_, data, n);
      out_ += n;
      data += n;
      size -= n;
      inBlock_ -= n;
    }
  }
  std::uint8_t* Finish() {
    if (!started_) StartBlock();  // an empty stream still has its final block
    return PutBigEndian(out_, static_cast<std::uint32_t>(adler_));
  }

 private:
  void StartBlock() {
    started_ = true;
    inBlock_ = std::min(left_, kStoredBlockMax);
    left_ -= inBlock_;
    const auto length = static_cast<std::uint16_t>(inBlock_);
    *out_++ = left_ == 0 ? 1 : 0;  // BFINAL on the last, BTYPE 00 (stored)
    *out_++ = static_cast<std::uint8_t>(length);
    *out_++ = static_cast<std::uint8_t>(length >> 8);
    *out_++ = static_cast<std::uint8_t>(~length);
    *out_++ = static_cast<std::uint8_t>(~length >> 8);
  }

  std::uint8_t* out_;
  std::size_t left_;        // raw bytes not yet given a block
  std::size_t inBlock_ = 0;  // room left in the current block
  bool started_ = false;
  uLong adler_ = adler32_z(0, nullptr, 0);
};

}  // namespace

std::size_t StoredPngSize(const QImage& image) {
  if (image.isNull()) return 0;
  const std::size_t idat = StoredZlibBytes(RawBytes(image));
  if (idat > kMaxChunkData) return 0;
  return kSignatureBytes + kChunkOverhead + kHeaderBytes + kChunkOverhead + idat + kChunkOverhead;
}

void WriteStoredPng(const QImage& image, std::uint8_t* out) {
  const QImage pixels = ThirtyTwoBit(image);
  const bool alpha = pixels.hasAlphaChannel();
  const int width = pixels.width();
  const std::size_t raw = RawBytes(pixels);
  out = PutSignatureAndHeader(out, width, pixels.height(), alpha);
  std::uint8_t* type = PutChunkStart(out, "IDAT", StoredZlibBytes(raw));
  const std::uint8_t zlibHeader[2] = {0x78, 0x01};  // deflate, 32K window, no dictionary
  std::memcpy(type + 4, zlibHeader, 2);
  StoredBlocks blocks(type + 6, raw);
  // One row at a time through a small buffer that stays in the cache.
  std::vector<std::uint8_t> row(1 + RowBytes(pixels), 0);  // filter type None first
  for (int y = 0; y < pixels.height(); ++y) {
    ConvertRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), width, alpha, row.data() + 1);
    blocks.Append(row.data(), row.size());
  }
  blocks.Finish();
  PutEnd(FinishChunk(type, StoredZlibBytes(raw)));
}

Status EncodeUnfilteredPng(const QImage& image, int level, QByteArray* png) {
  png->clear();
  if (image.isNull()) return Status::Failed("no picture");
  if (level == 0) {
    const std::size_t size = StoredPngSize(image);
    if (size == 0) return Status::Failed("too large for one PNG chunk");
    png->resize(static_cast<qsizetype>(size));
    WriteStoredPng(image, reinterpret_cast<std::uint8_t*>(png->data()));
    return Status::Done();
  }
  const QImage pixels = ThirtyTwoBit(image);
  const bool alpha = pixels.hasAlphaChannel();
  QByteArray rows(static_cast<qsizetype>(RawBytes(pixels)), Qt::Uninitialized);
  auto* at = reinterpret_cast<std::uint8_t*>(rows.data());
  for (int y = 0; y < pixels.height(); ++y) {
    *at++ = 0;  // filter type None
    ConvertRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), alpha, at);
    at += RowBytes(pixels);
  }
  const QByteArray compressed = qCompress(rows, level);
  constexpr qsizetype kLengthPrefix = 4;  // qCompress puts the uncompressed length first
  if (compressed.size() <= kLengthPrefix) return Status::Failed("zlib could not compress the rows");
  const auto idat = static_cast<std::size_t>(compressed.size() - kLengthPrefix);
  if (idat > kMaxChunkData) return Status::Failed("too large for one PNG chunk");
  png->resize(static_cast<qsizetype>(kSignatureBytes + 2 * kChunkOverhead + kHeaderBytes + idat + kChunkOverhead));
  auto* out = reinterpret_cast<std::uint8_t*>(png->data());
  out = PutSignatureAndHeader(out, pixels.width(), pixels.height(), alpha);
  std::uint8_t* type = PutChunkStart(out, "IDAT", idat);
  std::memcpy(type + 4, compressed.constData() + kLengthPrefix, idat);
  PutEnd(FinishChunk(type, idat));
  return Status::Done();
}
