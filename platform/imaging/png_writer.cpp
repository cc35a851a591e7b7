#include "platform/imaging/png_writer.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t Crc32(const char* data, qsizetype size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  crc = ~crc;
  for (qsizetype i = 0; i < size; ++i) crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void AppendBigEndian(QByteArray& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>(value >> shift));
}

void AppendChunk(QByteArray& out, const char type[5], const char* data, qsizetype size) {
  AppendBigEndian(out, static_cast<std::uint32_t>(size));
  out.append(type, 4);
  out.append(data, size);
  AppendBigEndian(out, Crc32(data, size, Crc32(type, 4)));
}

}  // namespace

QByteArray EncodeUnfilteredPng(const QImage& image, int level) {
  if (image.isNull()) return {};
  const bool alpha = image.hasAlphaChannel();
  const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const qsizetype rowBytes = static_cast<qsizetype>(pixels.width()) * (alpha ? 4 : 3);
  QByteArray rows(pixels.height() * (1 + rowBytes), Qt::Uninitialized);
  char* out = rows.data();
  for (int y = 0; y < pixels.height(); ++y) {
    *out++ = 0;  // filter type None
    std::memcpy(out, pixels.constScanLine(y), static_cast<std::size_t>(rowBytes));
    out += rowBytes;
  }
  const QByteArray compressed = qCompress(rows, level);
  constexpr qsizetype kLengthPrefix = 4;  // qCompress puts the uncompressed length first

  QByteArray header;
  AppendBigEndian(header, static_cast<std::uint32_t>(pixels.width()));
  AppendBigEndian(header, static_cast<std::uint32_t>(pixels.height()));
  // depth 8, RGBA or RGB, deflate, adaptive filtering (the only method), not interlaced
  header.append(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(compressed.size() + 64);
  AppendChunk(png, "IHDR", header.constData(), header.size());
  AppendChunk(png, "IDAT", compressed.constData() + kLengthPrefix, compressed.size() - kLengthPrefix);
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}
