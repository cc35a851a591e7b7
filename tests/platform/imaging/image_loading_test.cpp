/*
 * Checks the decoding entry points against files built byte by byte. MakeBmp assembles BMPs of
 * several header sizes, depths and row orders. Their pixels are compared with the packed colours
 * and, where Qt's BMP reader accepts the file, with Qt's reading too. Damaged headers, oversize
 * declared dimensions, truncated data, text, null pointers and zero sizes must give null images. A
 * JPEG is rebuilt with extra empty scans to test a limit on scan count. DecodeImageFile is tried
 * on misnamed files, a folder, a device and a named pipe, and every kept fixture must give null or
 * a picture of positive size.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <cstring>
#include <functional>

#include "platform/imaging/image_loading.h"
#include "platform/win32/types.h"
#include "support/encoded_image.h"
#include "support/exact_bytes.h"
#include "support/fifo.h"

namespace {

// Each writes a value at any byte offset in host byte order; memcpy avoids any alignment
// requirement.
void Put32(ByteArray& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Put16(ByteArray& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

struct BmpShape {
  std::uint32_t headerSize;
  int bitsPerPixel;
  std::uint32_t compression;  // 0 BI_RGB, 3 BI_BITFIELDS
  std::uint32_t masks[4];     // red, green, blue, alpha (bit fields only)
  std::int32_t width, height;  // negative height: top-down
};

// A BMP file of the shape whose pixel at (x, y) of the picture is pixel(x, y), already packed.
template <typename PixelFn>
ByteArray MakeBmp(const BmpShape& s, PixelFn pixel) {
  // With a 40-byte header, the bit-field masks follow the header as three extra 4-byte words;
  // larger headers hold the masks inside themselves, so nothing is added.
  const std::size_t masksBehind = s.compression == 3 && s.headerSize == 40 ? 12 : 0;
  const std::size_t offset = 14 + s.headerSize + masksBehind;
  const int rows = s.height < 0 ? -s.height : s.height;
  // Each row is padded to a multiple of 4 bytes: 3 pixels of 24 bits use 9 bytes, and (72 + 31) /
  // 32 * 4 = 12.
  const std::size_t rowBytes = (static_cast<std::size_t>(s.width) * s.bitsPerPixel + 31) / 32 * 4;
  ByteArray b(offset + rowBytes * static_cast<std::size_t>(rows), 0);
  // The file header holds the signature, the file size at 2 and the pixel offset at 10; the info
  // header at 14 holds its own size, width, height, one plane, bits per pixel, compression and the
  // pixel data size.
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, s.headerSize);
  Put32(b, 18, static_cast<std::uint32_t>(s.width));
  Put32(b, 22, static_cast<std::uint32_t>(s.height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint16_t>(s.bitsPerPixel));
  Put32(b, 30, s.compression);
  Put32(b, 34, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)));
  if (s.compression == 3)
    for (int i = 0; i < (s.headerSize > 40 ? 4 : 3); ++i) Put32(b, 54 + 4 * static_cast<std::size_t>(i), s.masks[i]);
  for (int y = 0; y < rows; ++y) {
    // A positive height stores rows bottom-up: with 4 rows, picture row 0 is file row 3.
    const int fileRow = s.height > 0 ? rows - 1 - y : y;
    for (int x = 0; x < s.width; ++x) {
      std::uint32_t v = pixel(x, y);
      // x * bits / 8 gives the pixel's byte column; only the first bits / 8 bytes of the packed
      // value are copied.
      std::memcpy(b.data() + offset + static_cast<std::size_t>(fileRow) * rowBytes +
                      static_cast<std::size_t>(x) * s.bitsPerPixel / 8,
                  &v, static_cast<std::size_t>(s.bitsPerPixel / 8));
    }
  }
  return b;
}

// True when red, green, blue and alpha each differ by at most tolerance.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

TEST(DecodeImage, ReadsUncompressedBmpsOfEveryHeaderAndLayout) {
  struct Case {
    const char* name;
    BmpShape shape;
    std::function<std::uint32_t(int, int)> packed;
    std::function<QRgb(int, int)> expected;
    bool qtReadsIt;
  };
  // These patterns vary with x and y so neighbouring pixels differ; alpha cycles through 0, 0x80
  // and 0xFF along diagonals, covering transparent, half and opaque.
  auto r = [](int x, int y) { return (x * 40 + y * 3) & 0xFF; };
  auto g = [](int, int y) { return (y * 50 + 7) & 0xFF; };
  auto bl = [](int x, int y) { return (x * y * 11) & 0xFF; };
  auto a = [](int x, int y) { return (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 0x80 : 0xFF; };
  const Case cases[] = {
      {"the GIF decoder's frames: 124 bytes, alpha mask, top-down",
       {124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 5, -4},
       [&](int x, int y) { return std::uint32_t(qRgba(r(x, y), g(x, y), bl(x, y), a(x, y))); },
       [&](int x, int y) { return qRgba(r(x, y), g(x, y), bl(x, y), a(x, y)); }, true},
      {"the program's own: 44 bytes, 32 bits",
       {44, 32, 0, {}, 5, 4},
       [&](int x, int y) { return std::uint32_t(qRgb(r(x, y), g(x, y), bl(x, y))) & 0xFFFFFF; },
       [&](int x, int y) { return qRgb(r(x, y), g(x, y), bl(x, y)); }, false},
      {"40 bytes, 24 bits, rows padded",
       {40, 24, 0, {}, 3, 3},
       [&](int x, int y) { return std::uint32_t(qRgb(r(x, y), g(x, y), bl(x, y))); },
       [&](int x, int y) { return qRgb(r(x, y), g(x, y), bl(x, y)); }, true},
      {"40 bytes, 16 bits, 5-5-5",
       {40, 16, 0, {}, 5, 3},
       [&](int x, int y) { return std::uint32_t((r(x, y) >> 3) << 10 | (g(x, y) >> 3) << 5 | bl(x, y) >> 3); },
       [&](int x, int y) { return qRgb(r(x, y), g(x, y), bl(x, y)); }, true},
      {"108 bytes, 16 bits, 5-6-5 bit fields",
       {108, 16, 3, {0xF800, 0x07E0, 0x001F, 0}, 5, 3},
       [&](int x, int y) { return std::uint32_t((r(x, y) >> 3) << 11 | (g(x, y) >> 2) << 5 | bl(x, y) >> 3); },
       [&](int x, int y) { return qRgb(r(x, y), g(x, y), bl(x, y)); }, true},
      {"40 bytes, 32 bits, bit fields in another order",
       {40, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0}, 4, 2},
       [&](int x, int y) { return std::uint32_t(bl(x, y) << 16 | g(x, y) << 8 | r(x, y)); },
       [&](int x, int y) { return qRgb(r(x, y), g(x, y), bl(x, y)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteArray bmp = MakeBmp(c.shape, c.packed);
    const QImage image = DecodeImage(bmp.data(), bmp.size());
    // A negative (top-down) height still gives a positive row count.
    ASSERT_EQ(image.size(), QSize(c.shape.width, std::abs(c.shape.height)));
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The 16-bit layouts keep only 5 or 6 bits per channel, so decoded levels can be a few steps
    // away from the 8-bit source; other depths must match exactly.
    const int tolerance = c.shape.bitsPerPixel == 16 ? 8 : 0;
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x)
        ASSERT_TRUE(Near(argb.pixel(x, y), c.expected(x, y), tolerance))
            << x << "," << y << ": " << std::hex << argb.pixel(x, y) << " " << c.expected(x, y);
    if (c.qtReadsIt) {  // an independent reading of the same file
      const QImage byQt = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP")
                              .convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(byQt.size(), argb.size());
      for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
          ASSERT_TRUE(Near(byQt.pixel(x, y), argb.pixel(x, y), tolerance)) << x << "," << y;
    }
  }
}

TEST(DecodeImage, MalformedBmpsGiveNullImages) {
  const auto grey = [](int, int) { return 0x808080u; };
  // A valid 4 by 4, 32-bit file with a 44-byte header, pixels at offset 58 and 64 bytes of pixels,
  // 122 bytes in all, which each case then damages.
  const ByteArray good = MakeBmp({44, 32, 0, {}, 4, 4}, grey);
  struct Case {
    const char* name;
    std::size_t at;  // a 32-bit field to overwrite
    std::uint32_t value;
    std::size_t keep;  // bytes kept of the file
  };
  // Width is at 18, height at 22 and the pixel offset at 10; the last two cases keep the true
  // offset 58 but cut the file, one byte short or inside the header.
  for (const Case& c : {Case{"zero width", 18, 0, good.size()},
                        Case{"negative width", 18, 0xFFFFFFFF, good.size()},
                        Case{"zero height", 22, 0, good.size()},
                        Case{"lowest height", 22, 0x80000000, good.size()},
                        Case{"60000 x 60000 declared", 18, 60000, good.size()},
                        Case{"huge width", 18, 0x7FFFFFFF, good.size()},
                        Case{"pixels past the end", 10, 1000, good.size()},
                        Case{"pixels far past the end", 10, 0xFFFFFFF0, good.size()},
                        Case{"pixels inside the header", 10, 20, good.size()},
                        Case{"a row cut off", 10, 58, good.size() - 1},
                        Case{"cut off inside the header", 10, 58, 30}}) {
    ByteArray bmp(good.begin(), good.begin() + static_cast<long>(c.keep));
    // A field that lies past the kept bytes is not written.
    if (c.at + 4 <= bmp.size()) Put32(bmp, c.at, c.value);
    // This case needs both dimensions set, so the height is written here as well.
    if (std::string(c.name) == "60000 x 60000 declared") Put32(bmp, 22, 60000);
    EXPECT_TRUE(DecodeImage(bmp.data(), bmp.size()).isNull()) << c.name;
  }
  // Bit-field compression at 24 bits must be refused; with a 40-byte header, its three masks
  // follow the header.
  const ByteArray bitfields24 = MakeBmp({40, 24, 3, {0xFF0000, 0xFF00, 0xFF, 0}, 2, 2}, grey);
  EXPECT_TRUE(DecodeImage(bitfields24.data(), bitfields24.size()).isNull());
}

// Computes a bitwise CRC-32 with the reflected polynomial 0xEDB88320, an all-ones start and a
// final inversion, the checksum that PNG chunks carry.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // folded in only when a 1 bit shifts out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

TEST(DecodeImage, QtFormatsWithinQtsAllocationLimit) {
  QImage small(16, 8, QImage::Format_RGB32);
  small.fill(qRgb(10, 200, 30));
  const ByteArray png = Encode(small, "PNG");
  EXPECT_EQ(DecodeImage(png.data(), png.size()).convertToFormat(QImage::Format_RGB32), small);

  // A PNG that declares 60000 x 60000 in a valid header: refused before any allocation.
  ByteArray huge = png;
  // PNG stores numbers big-endian, most significant byte first.
  auto big = [](ByteArray& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  // Width and height sit at 16 and 20, after the 8-byte signature and the IHDR chunk's length and
  // type fields.
  big(huge, 16, 60000);
  big(huge, 20, 60000);
  // The checksum covers the chunk type and its 13 data bytes (17 bytes from offset 12) and is
  // stored at 29, so the reader sees a valid header instead of a checksum error.
  big(huge, 29, Crc32(huge.data() + 12, 17));  // the IHDR chunk's checksum
  EXPECT_TRUE(DecodeImage(huge.data(), huge.size()).isNull());

  // Half a PNG gives nothing, unlike the cut JPEG below.
  const ByteArray truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  EXPECT_TRUE(DecodeImage(truncatedPng.data(), truncatedPng.size()).isNull());
  // Qt decodes what a cut-off JPEG holds and fills the rest, as image viewers do.
  QImage photo(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) photo.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
  const ByteArray jpeg = Encode(photo, "JPEG");
  // Cut inside the scan data, well after the headers.
  const ByteArray truncatedJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4));
  EXPECT_EQ(DecodeImage(truncatedJpeg.data(), truncatedJpeg.size()).size(), QSize(64, 64));

  const char text[] = "just some text";
  // sizeof counts the terminating zero, so 15 bytes are passed.
  EXPECT_TRUE(DecodeImage(reinterpret_cast<const std::uint8_t*>(text), sizeof text).isNull());
  // A zero size with a real pointer and a null pointer with a nonzero size both give null.
  EXPECT_TRUE(DecodeImage(png.data(), 0).isNull());
  EXPECT_TRUE(DecodeImage(nullptr, 10).isNull());
}

TEST(DecodeImageFile, NamesDoNotDecideAndOnlyRegularFilesAreRead) {
  const QString dir = QString(MARVOLI_TEST_OUTPUT) + "/decode-image-file";
  QDir().mkpath(dir);
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(qRgb(1, 2, 3));
  auto write = [&](const QString& name, const ByteArray& bytes) {
    QFile file(dir + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  };
  write("png-with-jpeg-extension.jpg", Encode(small, "PNG"));
  write("text.jpg", {'h', 'e', 'l', 'l', 'o'});
  write("empty.png", {});
  EXPECT_EQ(DecodeImageFile(dir + "/png-with-jpeg-extension.jpg").size(), QSize(3, 2));
  EXPECT_TRUE(DecodeImageFile(dir + "/text.jpg").isNull());
  EXPECT_TRUE(DecodeImageFile(dir + "/empty.png").isNull());
  EXPECT_TRUE(DecodeImageFile(dir + "/missing.png").isNull());
  // A folder and /dev/zero, a device that yields zero bytes without end, must both give null
  // images.
  EXPECT_TRUE(DecodeImageFile(dir).isNull());
  EXPECT_TRUE(DecodeImageFile("/dev/zero").isNull());
}

// A small progressive JPEG by Qt, its segments before the end marker kept, with `extra` empty
// scans inserted before its end: copies of its first scan's header with no data behind them.
ByteArray JpegWithExtraScans(int extra, const ByteArray& comment = {}) {
  QImage photo(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) photo.setPixel(x, y, qRgb(x * 16, y * 16, 128));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "JPEG");
  // Progressive writing gives several scans, each with its own start-of-scan header to copy.
  writer.setProgressiveScanWrite(true);
  EXPECT_TRUE(writer.write(photo));
  const ByteArray jpeg(data.begin(), data.end());
  std::size_t sos = 2;  // walks the segments up to the first scan
  while (jpeg.at(sos + 1) != 0xDA) sos += 2 + static_cast<std::size_t>(jpeg.at(sos + 2) << 8 | jpeg.at(sos + 3));
  // The copy holds the marker and the length-counted header, without the entropy-coded data after
  // it, so each copy is an empty scan.
  const ByteArray emptyScan(jpeg.begin() + static_cast<long>(sos),
                            jpeg.begin() + static_cast<long>(sos + 2 + (jpeg[sos + 2] << 8 | jpeg[sos + 3])));
  // Starts with the start-of-image marker; when asked for, a comment segment (marker 0xFFFE)
  // follows right after it, its length counting its own two bytes.
  ByteArray out(jpeg.begin(), jpeg.begin() + 2);
  if (!comment.empty()) {
    const std::size_t length = comment.size() + 2;
    out.insert(out.end(), {0xFF, 0xFE, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    out.insert(out.end(), comment.begin(), comment.end());
  }
  // Copies everything after the start marker except the last two bytes, the end-of-image marker,
  // which is written again after the extra scans.
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end() - 2);
  for (int i = 0; i < extra; ++i) out.insert(out.end(), emptyScan.begin(), emptyScan.end());
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// Each scan costs the decoder a pass over the whole picture: a file of thousands of them is a
// picture that cannot be read, refused before Qt's reader starts.
TEST(DecodeImage, JpegsWithMoreScansThanAnyEncoderWritesAreRefused) {
  ByteArray markerBytes;  // what looks like scan markers inside a comment segment does not count
  // 3000 pairs make a 6000-byte comment, within the 65535 a segment length can express.
  for (int i = 0; i < 3000; ++i) markerBytes.insert(markerBytes.end(), {0xFF, 0xDA});
  struct Case {
    const char* name;
    ByteArray jpeg;
    bool decodes;
  };
  // Twenty extra scans must still decode; five thousand must not.
  const Case cases[] = {
      {"as Qt writes it", JpegWithExtraScans(0), true},
      {"twenty empty scans more", JpegWithExtraScans(20), true},
      {"scan markers inside a comment", JpegWithExtraScans(0, markerBytes), true},
      {"five thousand empty scans", JpegWithExtraScans(5000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactBytes jpeg(c.jpeg);
    const QImage image = DecodeImage(jpeg.data(), jpeg.size());
    if (c.decodes) {
      EXPECT_EQ(image.size(), QSize(16, 16));
    } else {
      EXPECT_TRUE(image.isNull());
    }
  }
}

TEST(DecodeImageFile, ANamedPipeIsRefusedAtOnce) {
  const std::string fifo = MARVOLI_TEST_OUTPUT "/decode-image-file.fifo";
  QDir().mkpath(MARVOLI_TEST_OUTPUT);
  ASSERT_TRUE(MakeFifo(fifo));
  QImage image(1, 1, QImage::Format_RGB32);
  // The picture starts non-null, so a null result shows the call returned and assigned it even
  // though no one opens the pipe for writing.
  EXPECT_TRUE(ReturnsWithoutAWriter(fifo, [&] { image = DecodeImageFile(QString::fromStdString(fifo)); }));
  EXPECT_TRUE(image.isNull());
}

// The kept files, crashers found by fuzzing the whole entry point included: a defined result,
// nothing read outside the file.
TEST(DecodeImage, EveryKeptFileGivesADefinedResult) {
  for (const char* folder : {"/image/", "/bmp/", "/gif/"}) {
    const QString path = QString(MARVOLI_FIXTURES) + folder;
    const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << folder;
    for (const QString& name : names) {
      SCOPED_TRACE((folder + name).toStdString());
      const ExactBytes bytes = ExactBytes::FromFile(path + name);
      const QImage image = DecodeImage(bytes.data(), bytes.size());
      // Each kept file must give either null or a picture of positive size; nothing else about the
      // result is checked.
      if (!image.isNull()) {
        EXPECT_GT(image.width(), 0);
        EXPECT_GT(image.height(), 0);
      }
    }
  }
}

}  // namespace
