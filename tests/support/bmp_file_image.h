#pragma once
// The program's own BMP file image, as the canvas serialiser writes it: a 14-byte file header,
// a 40-byte information header whose size field reads 44, one zero colour entry, then the rows
// from offset 58, bottom row first (BI_RGB at 32, 24 or 16 bits per pixel, 16 being 5-5-5).
#include <QImage>
#include <cstdint>

#include "platform/win32/types.h"

inline ByteArray BmpFileImage(const QImage& source, int bitsPerPixel = 32) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const std::uint32_t stride = ((image.width() * bitsPerPixel + 31) / 32) * 4;
  const std::uint32_t pixelBytes = stride * image.height();
  ByteArray out;
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  out.push_back('B');
  out.push_back('M');
  put(58 + pixelBytes, 4);
  put(0, 4);
  put(58, 4);
  put(44, 4);
  put(image.width(), 4);
  put(image.height(), 4);
  put(1, 2);
  put(bitsPerPixel, 2);
  put(0, 4);  // BI_RGB
  put(pixelBytes, 4);
  for (int i = 0; i < 4; ++i) put(0, 4);  // resolution, colours used and important
  put(0, 4);  // the colour entry
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const size_t start = out.size();
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      if (bitsPerPixel == 16) {
        put((qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | qBlue(p) >> 3, 2);
      } else {
        put(static_cast<std::uint32_t>(qBlue(p) | qGreen(p) << 8 | qRed(p) << 16), bitsPerPixel / 8);
      }
    }
    out.resize(start + stride, 0);
  }
  return out;
}
