/*
 * Checks ConvertImageBytes, which re-encodes a serialised BMP into the format picked by an encoder
 * number, writes it to a path when one is given and hands the encoded bytes back. It also checks
 * ToWideTextCp936. The fixture builds one BMP from a synthetic picture drawn onto a test canvas at
 * a chosen screen depth. Outputs are decoded with Qt and compared pixel by pixel against the same
 * picture. Every failure case also checks that the output buffer, the target files and the count
 * of live graphics objects are left as they were. TearDown restores the working folder, because
 * some tests move into the scratch folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <climits>
#include <cstdlib>

#include "composer/bmp_image.h"
#include "composer/image_drawing.h"
#include "composer/re_encoding.h"
#include "platform/gui/whole_files.h"
#include "platform/win32/code_pages.h"
#include "support/drawing.h"
#include "support/file_bytes.h"

namespace {

// 64 x 48 keeps the numbers simple: a 24-bit row is 64 * 3 = 192 bytes, already a multiple of 4,
// so BMP rows need no padding.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Smooth gradients with a few hard edges, like a small photo with text on it.
QImage Picture() {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, 255 - x * 2));
  // The block covers x 10..21 and y 10..15. The draw-back test probes (15, 12) inside it.
  QPainter(&picture).fillRect(10, 10, 12, 6, QColor(250, 240, 20));
  return picture;
}

// A BMP file image as the compositions make it: a canvas of the screen's depth, serialised.
ByteArray BmpFileImage(int bitsPerPixel = 32) {
  // The canvas takes its depth from this setting, so the setting is put back to 32 after
  // serialising. Later canvases in the same test then see 32 again.
  SetScreenBitsPerPixel(bitsPerPixel);
  TestCanvas canvas(kWidth, kHeight);
  QPainter(&canvas.pixels()).drawImage(0, 0, Picture());
  canvas.Release();
  ByteArray bmp = BitmapToBmpBytes(canvas.bitmap);
  SetScreenBitsPerPixel(32);
  return bmp;
}

QImage FromBytes(const ByteArray& bytes) {
  // QImage::fromData picks the format from the leading bytes. Unreadable data gives a null image,
  // whose size is 0 x 0 and so fails the size checks.
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

bool StartsWith(const ByteArray& bytes, std::string_view prefix) {
  // The size check comes first, so std::equal never reads past the end. The lambda compares the
  // prefix char as an unsigned byte, so high bytes such as 0xFF match even where char is signed.
  return bytes.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

struct Difference {
  int most = 0;       // of any channel of any pixel
  double mean = 0.0;  // over all channels of all pixels
};

Difference Compare(const QImage& a, const QImage& b) {
  // Both images are brought to RGB32 so that paletted or 24-bit decodes compare with the source.
  // The loops follow a's size, so callers check the sizes match before calling.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  Difference d;
  long total = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row);
      const QRgb q = y.pixel(col, row);
      for (int channel : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) {
        d.most = std::max(d.most, channel);
        total += channel;
      }
    }
  // The divisor counts every channel value: 64 * 48 pixels * 3 = 9216 for these images.
  d.mean = static_cast<double>(total) / (3.0 * x.width() * x.height());
  return d;
}

class ConvertImageBytesTest : public GdiplusTest {
 protected:
  void TearDown() override {
    QDir::setCurrent(startFolder_);  // some tests work in the scratch folder
    GdiplusTest::TearDown();
  }
  Text PathOf(const QString& name) const { return QStringToAnsi(dir_.filePath(name)); }
  static QString Name(const Text& path) { return AnsiToQString(path); }

  const QString startFolder_ = QDir::currentPath();
  QTemporaryDir dir_;
  const ByteArray bmp_ = BmpFileImage();
};

// Each encoder number 1..5 must succeed and write the same bytes to the file and to out. It must
// leave no live objects, start with its format's signature and decode to the picture. Lossless
// formats must match exactly; lossy ones must stay within a mean difference of 5.
TEST_F(ConvertImageBytesTest, EachEncoderNumberWritesItsFormat) {
  struct Case {
    int encoder;
    std::string_view signature;
    double meanTolerance;  // 0: lossless
  };
  for (const Case& c : {Case{1, "BM", 0}, Case{2, "\xFF\xD8\xFF", 5}, Case{3, "GIF89a", 5},
                        Case{4, "II*", 0}, Case{5, "\x89PNG\r\n\x1A\n", 0}}) {
    SCOPED_TRACE(c.encoder);
    const Text path = PathOf(QString("out%1").arg(c.encoder));
    // Prefilled so the check shows out was replaced, not appended to.
    ByteArray out{1, 2, 3};
    // Snapshot of live graphics objects, compared after the call to show nothing leaked.
    const LiveObjects before = CountLiveObjects();
    ASSERT_EQ(ConvertImageBytes(bmp_, c.encoder, path, out), 1);
    EXPECT_EQ(CountLiveObjects(), before);
    EXPECT_TRUE(StartsWith(out, c.signature));
    EXPECT_EQ(FileBytes(path), out);
    const QImage decoded = FromBytes(out);
    ASSERT_EQ(decoded.size(), QSize(kWidth, kHeight));
    const Difference d = Compare(decoded, Picture());
    if (c.meanTolerance == 0) {
      EXPECT_EQ(d.most, 0);
    }
    EXPECT_LE(d.mean, c.meanTolerance);
  }
}

TEST_F(ConvertImageBytesTest, TheOutputIsWhatTheEncoderWroteNotTheWholeBlock) {
  // The stream's block grows by doubling; bytes past the encoder's data must not come along.
  ByteArray png;
  ASSERT_EQ(ConvertImageBytes(bmp_, 5, Text(), png), 1);
  ASSERT_GE(png.size(), 12u);
  using namespace std::string_view_literals;
  // A PNG ends with its 12-byte IEND chunk. If the whole grown stream block were copied, these
  // would not be the last 12 bytes.
  EXPECT_TRUE(StartsWith(ByteArray(png.end() - 12, png.end()), "\0\0\0\0IEND\xAE\x42\x60\x82"sv));
  ByteArray bmp;
  ASSERT_EQ(ConvertImageBytes(bmp_, 1, Text(), bmp), 1);
  // 54 bytes of file and info headers plus 64 * 48 * 3 = 9216 pixel bytes gives 9270. The BMP
  // encoder writes 24-bit pixels even from a 32-bit source.
  EXPECT_EQ(bmp.size(), 54u + kWidth * kHeight * 3);  // 24-bit rows, 64 * 3 a multiple of 4
}

TEST_F(ConvertImageBytesTest, CanvasesOfEveryScreenDepthAreRead) {
  for (int bits : {16, 24, 32}) {
    SCOPED_TRACE(bits);
    ByteArray png;
    ASSERT_EQ(ConvertImageBytes(BmpFileImage(bits), 5, Text(), png), 1);
    const QImage decoded = FromBytes(png);
    ASSERT_EQ(decoded.size(), QSize(kWidth, kHeight));
    // A 16-bit canvas keeps only 5 or 6 bits of a channel, so dropping the low bits can cost up to
    // 7 per channel. 24- and 32-bit canvases must round-trip exactly.
    EXPECT_LE(Compare(decoded, Picture()).most, bits == 16 ? 7 : 0);
  }
}

TEST_F(ConvertImageBytesTest, NoEncoderOrNoPictureWritesNothing) {
  // Starts with the BMP signature but holds text, so the header check alone cannot reject it.
  const ByteArray noPicture = {'B', 'M', 0, 0, 0, 0, 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm'};
  // Cut to 58 bytes, so the pixel data is missing.
  ByteArray cutOff(bmp_.begin(), bmp_.begin() + 58);  // headers only
  struct Case {
    const char* what;
    // Held by reference. bmp_, empty, noPicture and cutOff all outlive the loop.
    const ByteArray& bytes;
    int encoder;
  };
  const ByteArray empty;
  // Encoders outside 1..5, including INT_MIN where negating would overflow, and three kinds of bad
  // input, must all fail.
  for (const Case& c : {Case{"encoder 0", bmp_, 0}, Case{"encoder 6", bmp_, 6},
                        Case{"encoder -1", bmp_, -1}, Case{"encoder INT_MIN", bmp_, INT_MIN},
                        Case{"empty bytes", empty, 5}, Case{"no picture", noPicture, 5},
                        Case{"headers only", cutOff, 1}}) {
    SCOPED_TRACE(c.what);
    const Text fresh = PathOf("fresh.png");
    const Text existing = PathOf("existing.png");
    // Rewritten on every pass, so a failed call that truncated the file would show at the check
    // below.
    ASSERT_TRUE(WriteWholeFile(existing, {9, 9}));
    ByteArray out{1, 2, 3};
    const LiveObjects before = CountLiveObjects();
    // Both a path that does not exist yet and one that does are tried. Neither may be created,
    // changed or emptied.
    EXPECT_EQ(ConvertImageBytes(c.bytes, c.encoder, fresh, out), 0);
    EXPECT_EQ(ConvertImageBytes(c.bytes, c.encoder, existing, out), 0);
    EXPECT_EQ(CountLiveObjects(), before);
    EXPECT_EQ(out, (ByteArray{1, 2, 3}));
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ(FileBytes(existing), (ByteArray{9, 9}));
  }
}

TEST_F(ConvertImageBytesTest, ABlankPathWritesNoFileButHandsTheBytesBack) {
  // Working in the scratch folder means any file a blank path created would show up in the
  // emptiness check at the end.
  QDir::setCurrent(dir_.path());  // a path of blanks would name a file here
  // Empty text, spaces and a tab are all treated as no path: the bytes still come back but no file
  // is made.
  for (const Text& blank : {Text(), Text(" "), Text("   "), Text(" \t ")}) {
    SCOPED_TRACE("[" + blank + "]");
    ByteArray out;
    EXPECT_EQ(ConvertImageBytes(bmp_, 5, blank, out), 1);
    EXPECT_TRUE(StartsWith(out, "\x89PNG"));
    EXPECT_EQ(FromBytes(out).size(), QSize(kWidth, kHeight));
  }
  // With the default arguments the conversion still runs and reports success, with nothing to
  // write or hand back.
  EXPECT_EQ(ConvertImageBytes(bmp_, 5), 1);  // no path, no bytes asked for
  EXPECT_TRUE(QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(ConvertImageBytesTest, APathIsUsedExactlyAsGiven) {
  QDir::setCurrent(dir_.path());
  // Leading or trailing blanks are not trimmed, and a multibyte name is passed through in the ANSI
  // code page.
  for (const char* path : {" out.png", "out.png ", "QQ空间素材.jpg"}) {
    SCOPED_TRACE(path);
    const Text ansi = QStringToAnsi(QString::fromUtf8(path));
    ByteArray out;
    ASSERT_EQ(ConvertImageBytes(bmp_, 5, ansi, out), 1);
    EXPECT_EQ(FileBytes(ansi), out);
  }
  // The trimmed name must not exist. Exactly three files must be left: one for each path as given.
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("out.png")));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(ConvertImageBytesTest, AnExistingFileIsReplaced) {
  const Text path = PathOf("QQ.jpg");
  // The old file is far larger than the new output, so a match proves it was truncated, not
  // overwritten in place.
  ASSERT_TRUE(WriteWholeFile(path, ByteArray(1'000'000, 0xAB)));
  ByteArray out;
  ASSERT_EQ(ConvertImageBytes(bmp_, 5, path, out), 1);
  EXPECT_EQ(FileBytes(path), out);
}

TEST_F(ConvertImageBytesTest, ATargetThatCannotBeWrittenIsAFailure) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.png"));
  const Text regular = PathOf("regular");
  ASSERT_TRUE(WriteWholeFile(regular, {5}));
  // Three targets that cannot be opened for writing: a folder, a path under a regular file, and a
  // path in a missing folder.
  for (const Text& path : {PathOf("folder.png"), regular + "/under.png", PathOf("missing/out.png")}) {
    SCOPED_TRACE(path);
    ByteArray out{1, 2, 3};
    const LiveObjects before = CountLiveObjects();
    EXPECT_EQ(ConvertImageBytes(bmp_, 5, path, out), 0);
    EXPECT_EQ(CountLiveObjects(), before);
    EXPECT_EQ(out, (ByteArray{1, 2, 3}));
  }
  // The failed attempts left the folder and the regular file untouched.
  EXPECT_TRUE(QFileInfo(dir_.filePath("folder.png")).isDir());
  EXPECT_EQ(FileBytes(regular), ByteArray{5});
}

// Two calls to the same path give identical bytes. Drawing the result afterwards still works, so
// the conversion did not stop the instance the fixture started. PNG is lossless, so the yellow
// block reads back exactly.
TEST_F(ConvertImageBytesTest, CallsInARowLeaveTheProcessWideInstanceRunning) {
  ByteArray first, second;
  EXPECT_EQ(ConvertImageBytes(bmp_, 5, PathOf("a.png"), first), 1);
  EXPECT_EQ(ConvertImageBytes(bmp_, 5, PathOf("a.png"), second), 1);
  EXPECT_EQ(first, second);
  TestCanvas canvas(kWidth, kHeight);
  EXPECT_EQ(DrawImageBytes(canvas.dc, second, 0, 0), 1);
  EXPECT_EQ(canvas.pixels().pixel(15, 12), qRgb(250, 240, 20));
}

// Without the fixture nothing is started, so the conversion must start its own instance. Once it
// returns, creating a brush fails with GdiplusNotInitialized, which shows it stopped the instance
// again.
TEST(ConvertImageBytesAlone, RunsOnItsOwnStartUpAndStopsIt) {
  const ByteArray bmp = BmpFileImage();
  ByteArray out;
  EXPECT_EQ(ConvertImageBytes(bmp, 2, Text(), out), 1);
  EXPECT_TRUE(StartsWith(out, "\xFF\xD8\xFF"));
  GpSolidFill* brush = nullptr;
  EXPECT_EQ(GdipCreateSolidFill(0, &brush), GdiplusNotInitialized);
}

// Each UTF-16 unit becomes two bytes, low byte first.
ByteArray Utf16Le(std::u16string_view units) {
  ByteArray bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// By default two zero bytes are appended. Passing true leaves the terminator off.
TEST(ToWideTextCp936, GivesUtf16LeWithOrWithoutTheTerminator) {
  struct Case { Text text; std::u16string_view wide; };  // wide: without the terminator
  const Case cases[] = {
      {"abc", u"abc"},
      {"\xBA\xDA\xCC\xE5", u"\u9ED1\u4F53"},  // "黑体": two double-byte characters
      {"{557CF400-1A04-11D3-9A73-0000F81EF32E}", u"{557CF400-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF401-1A04-11D3-9A73-0000F81EF32E}", u"{557CF401-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF402-1A04-11D3-9A73-0000F81EF32E}", u"{557CF402-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF405-1A04-11D3-9A73-0000F81EF32E}", u"{557CF405-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF406-1A04-11D3-9A73-0000F81EF32E}", u"{557CF406-1A04-11D3-9A73-0000F81EF32E}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ByteArray withTerminator = Utf16Le(c.wide);
    withTerminator.insert(withTerminator.end(), {0, 0});
    EXPECT_EQ(ToWideTextCp936(c.text), withTerminator);
    EXPECT_EQ(ToWideTextCp936(c.text, true), Utf16Le(c.wide));
  }
  // 38 characters give 76 bytes, plus the 2 terminator bytes: 78.
  EXPECT_EQ(ToWideTextCp936("{557CF406-1A04-11D3-9A73-0000F81EF32E}").size(), 78u);
}

// Even with the terminator asked for (false), empty text gives no bytes at all, not a lone
// terminator.
TEST(ToWideTextCp936, EmptyTextGivesNothingWhateverTheFlag) {
  EXPECT_TRUE(ToWideTextCp936(Text()).empty());
  EXPECT_TRUE(ToWideTextCp936(Text(), false).empty());
  EXPECT_TRUE(ToWideTextCp936(Text(), true).empty());
}

TEST(ToWideTextCp936, ReadsCodePage936NotTheAnsiCodePage) {
  // The single byte 0x80 is the euro sign in code page 936; GB18030 has no such character.
  EXPECT_EQ(ToWideTextCp936("\x80", true), Utf16Le(u"\u20AC"));
}

}  // namespace
