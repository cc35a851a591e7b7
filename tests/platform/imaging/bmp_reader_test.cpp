// The BMP reader over small crafted files kept under tests/fixtures/bmp/ (the fuzzer's seeds, and
// where its crashers go), each handed over in a heap block of exactly the file's size.
#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <vector>

#include "platform/imaging/bmp_reader.h"
#include "support/exact_bytes.h"

namespace {

const QString kFolder = MARVOLI_FIXTURES "/bmp/";

struct Patch {
  std::size_t at;  // a 32-bit field of the file
  std::uint32_t value;
};

ExactBytes Fixture(const char* name, const std::vector<Patch>& patches = {}) {
  const ExactBytes file = ExactBytes::FromFile(kFolder + name);
  ByteArray bytes(file.data(), file.data() + file.size());
  for (const Patch& p : patches) std::memcpy(bytes.data() + p.at, &p.value, 4);
  return ExactBytes(bytes);
}

TEST(BmpReader, CraftedFiles) {
  constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);
  struct Case {
    const char* name;
    const char* file;
    std::vector<Patch> patches;
    QSize size;                  // empty: a null picture (the file is malformed or too large)
    std::vector<QRgb> expected;  // row by row, as 32-bit ARGB
  };
  const QRgb one = qRgb(0x00, 0x12, 0x34);  // 0x1234 under masks cut to 16 bits
  const Case cases[] = {
      {"16 bits under 32-bit ARGB masks: every pixel the one colour the file holds",
       "argb-masks-at-16-bits.bmp", {}, {4, 2}, std::vector<QRgb>(8, one)},
      {"5-6-5 bit fields", "rgb565.bmp", {}, {3, 2}, {kRed, kGreen, kBlue, kRed, kGreen, kBlue}},
      {"top-down, 32 bits with alpha", "top-down-alpha.bmp", {}, {2, 2},
       {qRgba(255, 0, 0, 0x80), kGreen, kBlue, qRgba(0, 0, 0, 0)}},
      {"width and height 0x7FFFFFFF", "sizes-0x7fffffff.bmp", {}, {}, {}},
      {"width 0x7FFFFFFF, height -0x7FFFFFFF", "sizes-0x7fffffff.bmp", {{22, 0x80000001}}, {}, {}},
      {"16 bits, width and height 0x7FFFFFFF", "argb-masks-at-16-bits.bmp",
       {{18, 0x7FFFFFFF}, {22, 0x7FFFFFFF}}, {}, {}},
      {"a row past the end of the pixel data", "row-past-the-end.bmp", {}, {}, {}},
      {"16 bits, a row wider than the pixel data", "argb-masks-at-16-bits.bmp", {{18, 9}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactBytes bmp = Fixture(c.file, c.patches);
    ASSERT_GT(bmp.size(), 0u);
    const std::optional<QImage> image = ReadUncompressedBmp(bmp.data(), bmp.size());
    ASSERT_TRUE(image.has_value());  // a BMP this reader takes, good or bad
    if (c.size.isEmpty()) {
      EXPECT_TRUE(image->isNull());
      continue;
    }
    ASSERT_EQ(image->size(), c.size);
    const QImage argb = image->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < c.size.height(); ++y)
      for (int x = 0; x < c.size.width(); ++x)
        EXPECT_EQ(argb.pixel(x, y), c.expected[static_cast<std::size_t>(y * c.size.width() + x)])
            << x << "," << y;
  }
}

// Every file kept there, crashers found by fuzzing included: a defined result, nothing read
// outside the file.
TEST(BmpReader, EveryKeptFileGivesADefinedResult) {
  const QStringList names = QDir(kFolder).entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const ExactBytes bmp = ExactBytes::FromFile(kFolder + name);
    const std::optional<QImage> image = ReadUncompressedBmp(bmp.data(), bmp.size());
    if (image && !image->isNull()) {
      EXPECT_GT(image->width(), 0);
      EXPECT_GT(image->height(), 0);
    }
  }
}

}  // namespace
