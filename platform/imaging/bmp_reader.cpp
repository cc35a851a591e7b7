#include "platform/imaging/bmp_reader.h"

#include <QImageReader>
#include <bit>
#include <cstring>

#include "platform/win32/little_endian.h"

namespace {

static_assert(std::endian::native == std::endian::little,
              "BMP rows are copied into images as they are");

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderBytes = 14;

struct Masks {
  std::uint32_t red, green, blue, alpha;
  bool operator==(const Masks&) const = default;
};
constexpr Masks kArgb32{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr Masks kRgb32{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
constexpr Masks kRgb555{0x7C00, 0x03E0, 0x001F, 0};
constexpr Masks kRgb565{0xF800, 0x07E0, 0x001F, 0};

// One colour channel of a bit-field pixel, scaled to 8 bits.
class Channel {
 public:
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)),
        bits_(mask == 0 ? 0 : std::bit_width(mask >> shift_)) {}
  int Extract(std::uint32_t pixel) const {
    if (bits_ == 0) return 0;
    std::uint32_t v = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return static_cast<int>(v >> (bits_ - 8));
    return static_cast<int>(v * 255 / ((1u << bits_) - 1));
  }
  bool present() const { return bits_ > 0; }

 private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
};

void CopyRow(const std::uint8_t* src, QImage& image, int y, std::size_t bytes) {
  std::memcpy(image.scanLine(y), src, bytes);
}

void ConvertRgb32Row(const std::uint8_t* src, QImage& image, int y) {
  auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
  for (int x = 0, width = image.width(); x < width; ++x) out[x] = ReadLe32(src + 4 * x) | 0xFF000000u;
}

void ConvertBgrRow(const std::uint8_t* src, QImage& image, int y) {
  auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
  for (int x = 0, width = image.width(); x < width; ++x, src += 3)
    out[x] = 0xFF000000u | std::uint32_t{src[2]} << 16 | std::uint32_t{src[1]} << 8 | src[0];
}

void ConvertBitfieldRow(const std::uint8_t* src, int bitsPerPixel, const Masks& masks,
                        QImage& image, int y) {
  const Channel red(masks.red), green(masks.green), blue(masks.blue), alpha(masks.alpha);
  auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
  for (int x = 0, width = image.width(); x < width; ++x) {
    std::uint32_t pixel = bitsPerPixel == 32 ? ReadLe32(src + 4 * x) : ReadLe16(src + 2 * x);
    int a = alpha.present() ? alpha.Extract(pixel) : 255;
    out[x] = qRgba(red.Extract(pixel), green.Extract(pixel), blue.Extract(pixel), a);
  }
}

}  // namespace

std::optional<QImage> ReadUncompressedBmp(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M')
    return std::nullopt;
  const std::uint32_t headerSize = ReadLe32(data + 14);
  // 44 is the program's own: a 40-byte header that counts the colour entry behind it.
  if (headerSize != 40 && headerSize != 44 && headerSize != 108 && headerSize != 124)
    return std::nullopt;
  if (size < kFileHeaderBytes + headerSize) return QImage();  // cut off inside its header
  const std::uint8_t* info = data + kFileHeaderBytes;
  const auto width = static_cast<std::int32_t>(ReadLe32(info + 4));
  const auto height = static_cast<std::int32_t>(ReadLe32(info + 8));
  const int bitsPerPixel = ReadLe16(info + 14);
  const std::uint32_t compression = ReadLe32(info + 16);
  if ((bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) ||
      (compression != kBiRgb && compression != kBiBitfields))
    return std::nullopt;  // palettes, run lengths and the like: Qt's reader

  // Bit fields sit behind a 40-byte header, inside a larger one; 24 bits has none, and the
  // program's 44-byte header leaves no room for them.
  Masks masks = bitsPerPixel == 16 ? kRgb555 : kRgb32;
  std::size_t pixelsFrom = kFileHeaderBytes + headerSize;
  if (compression == kBiBitfields) {
    if (bitsPerPixel == 24 || headerSize == 44) return QImage();
    if (headerSize == 40) pixelsFrom += 12;
    if (size < kFileHeaderBytes + 40 + 12) return QImage();
    masks = {ReadLe32(info + 40), ReadLe32(info + 44), ReadLe32(info + 48), headerSize > 40 ? ReadLe32(info + 52) : 0};
    // A 16-bit pixel holds no bits above its own 16: a mask there selects nothing.
    if (bitsPerPixel == 16)
      masks = {masks.red & 0xFFFF, masks.green & 0xFFFF, masks.blue & 0xFFFF, masks.alpha & 0xFFFF};
  }

  if (width <= 0 || height == 0 || height == INT32_MIN) return QImage();
  const bool bottomUp = height > 0;
  const std::int64_t rows = bottomUp ? height : -std::int64_t{height};
  // Checked before anything is allocated, each factor against what the other leaves room for, so
  // that no product overflows: Qt's own limit for decoded pictures, and the rows must lie wholly
  // inside the file.
  const std::int64_t limitBytes = std::int64_t{QImageReader::allocationLimit()} << 20;
  if (limitBytes > 0 && (std::int64_t{width} * 4 > limitBytes || rows > limitBytes / (std::int64_t{width} * 4)))
    return QImage();
  const std::int64_t rowBytes = (std::int64_t{width} * bitsPerPixel + 31) / 32 * 4;
  const std::uint32_t offset = ReadLe32(data + 10);
  if (offset < pixelsFrom || offset > size) return QImage();
  const auto pixelBytes = static_cast<std::int64_t>(size - offset);
  if (rowBytes > pixelBytes || rows > pixelBytes / rowBytes) return QImage();

  // The row handling follows the bit depth first: the masks alone say nothing of a pixel's size.
  enum class Row { Bgr24, Copy32, Rgb32, Copy16, Bitfields } row = Row::Bitfields;
  QImage::Format format = masks.alpha != 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  if (bitsPerPixel == 24) {
    row = Row::Bgr24;
  } else if (bitsPerPixel == 32 && masks == kArgb32) {
    row = Row::Copy32;
  } else if (bitsPerPixel == 32 && masks == kRgb32) {
    row = Row::Rgb32;
  } else if (bitsPerPixel == 16 && (masks == kRgb555 || masks == kRgb565)) {
    row = Row::Copy16;
    format = masks == kRgb555 ? QImage::Format_RGB555 : QImage::Format_RGB16;
  }
  QImage image(width, static_cast<int>(rows), format);
  if (image.isNull()) return QImage();

  // Each row reads width * bitsPerPixel / 8 bytes, within its padded rowBytes.
  const std::uint8_t* pixels = data + offset;
  for (int y = 0; y < image.height(); ++y) {
    const std::int64_t from = (bottomUp ? rows - 1 - y : y) * rowBytes;
    if (from + rowBytes > pixelBytes) return QImage();
    const std::uint8_t* src = pixels + from;
    switch (row) {
      case Row::Bgr24: ConvertBgrRow(src, image, y); break;
      case Row::Copy32: CopyRow(src, image, y, std::size_t(width) * 4); break;
      case Row::Rgb32: ConvertRgb32Row(src, image, y); break;
      case Row::Copy16: CopyRow(src, image, y, std::size_t(width) * 2); break;
      case Row::Bitfields: ConvertBitfieldRow(src, bitsPerPixel, masks, image, y); break;
    }
  }
  const auto xPelsPerMeter = static_cast<std::int32_t>(ReadLe32(info + 24));
  const auto yPelsPerMeter = static_cast<std::int32_t>(ReadLe32(info + 28));
  if (xPelsPerMeter > 0) image.setDotsPerMeterX(xPelsPerMeter);
  if (yPelsPerMeter > 0) image.setDotsPerMeterY(yPelsPerMeter);
  return image;
}
