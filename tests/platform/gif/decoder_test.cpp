/*
 * Tests the GIF decoder on files built byte by byte with GifBytes, which are saved under the test
 * output folder and opened through Create and Open. GetFrameImage returns each frame as top-down
 * 32-bit BMP bytes, and Picture reads them with Qt, so the pixel checks do not depend on the
 * decoder's own BMP writer. Frames are numbered from 1. Each picture is the screen composed up to
 * that frame after the earlier frames' disposals, and a pixel nothing painted reads as fully
 * transparent zero. The cases cover headers, disposal, transparency, clipping, size limits,
 * damaged or cut-off data, interlacing, many frames, unreadable paths and bytes held in memory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cstring>

#include "platform/gif/gif.h"
#include "support/exact_bytes.h"
#include "support/fifo.h"
#include "support/gif_bytes.h"

namespace {

// The colours are written as 0xRRGGBB. In kColours order they become indices 0 to 3 of the global
// colour table built by Header.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
const std::vector<std::uint32_t> kColours = {kRed, kGreen, kBlue, kWhite};
// In ARGB32 this is transparent black, so alpha and colour are both zero.
constexpr QRgb kClear = 0;  // a pixel that no frame has painted

// Creates the gif output folder if needed and returns the full path for the file name. Output("")
// gives the folder itself.
std::string Output(const std::string& name) {
  QDir().mkpath(MARVOLI_TEST_OUTPUT "/gif");
  return std::string(MARVOLI_TEST_OUTPUT "/gif/") + name;
}

// Returns a row of count pixels that all use the colour table index given.
std::vector<std::uint8_t> Fill(int count, std::uint8_t index) { return std::vector<std::uint8_t>(count, index); }

// The frame picture read by Qt, an independent BMP reader.
QImage Picture(GifDecoder& decoder, int n) {
  const ByteArray bytes = decoder.GetFrameImage(n);
  QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
  // The picture is converted to ARGB32 so that pixel() reports alpha, and an unpainted pixel then
  // compares equal to kClear.
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Holds the status of Open together with the image information read right after it. The
// information is read even when Open fails, so failures can be checked too.
struct Opened {
  GifStatus status;
  GifImageInfo info;
};

// Create runs before every Open, so one decoder can be reused for several files, as later tests
// do.
Opened Open(GifDecoder& decoder, const GifBytes& gif, const std::string& name) {
  decoder.Create();
  const GifStatus status = decoder.Open(gif.Save(Output(name)));
  return {status, decoder.GetImageInfo()};
}

TEST(GifDecoder, ReadsImageAndFrameInformation) {
  GifBytes gif;
  // Control(12, 1) sets a delay of 12 hundredths of a second and disposal 1 for the first frame,
  // which fills the whole screen with index 0.
  gif.Header(4, 3, kColours).Loop(7).Comment("hello").Control(12, 1).Frame(0, 0, 4, 3, Fill(12, 0));
  // Control(0, 2, 3) sets no delay, disposal 2 and transparent index 3. The frame has a two-colour
  // local table, the default code size (-1) and interlacing turned on.
  gif.Control(0, 2, 3).Frame(1, 1, 2, 1, {1, 3}, {kBlue, kWhite}, -1, true).End();
  GifDecoder decoder;
  const Opened opened = Open(decoder, gif, "info.gif");
  ASSERT_EQ(opened.status, GifStatus::Ok);
  EXPECT_EQ(opened.info.width, 4);
  EXPECT_EQ(opened.info.height, 3);
  // When the file has a loop block, loopExtension reads 1 and loopCount holds the stored count,
  // here 7.
  EXPECT_EQ(opened.info.loopExtension, 1u);
  EXPECT_EQ(opened.info.loopCount, 7);
  EXPECT_EQ(opened.info.comment, "hello");
  EXPECT_EQ(opened.info.frameCount, 2);

  const GifFrameInfo first = decoder.GetFrameInfo(1);
  // The delay comes back in milliseconds: 12 hundredths × 10 = 120.
  EXPECT_EQ(first.delay, 120u);
  EXPECT_EQ(first.disposal, 1);
  EXPECT_EQ(first.hasTransparency, 0);
  // The first frame has no local table, so it reports the global table: four RGB triples, which is
  // 12 bytes.
  EXPECT_EQ(first.colourTable.size(), 12u);
  const GifFrameInfo second = decoder.GetFrameInfo(2);
  EXPECT_EQ(second.delay, 0u);
  EXPECT_EQ(second.left, 1);
  EXPECT_EQ(second.top, 1);
  EXPECT_EQ(second.width, 2);
  EXPECT_EQ(second.height, 1);
  EXPECT_EQ(second.disposal, 2);
  EXPECT_EQ(second.hasTransparency, 1);
  EXPECT_EQ(second.transparentIndex, 3);
  EXPECT_EQ(second.interlaced, 1);
  // The local table comes back as plain RGB bytes, one triple per colour.
  EXPECT_EQ(second.colourTable, (ByteArray{0, 0, 255, 255, 255, 255}));

  // Out of range: a fresh record and no picture.
  for (int n : {0, 3, -1}) {
    // Frame numbers outside 1..frameCount return a default record, whose delay is 60, and an empty
    // picture.
    EXPECT_EQ(decoder.GetFrameInfo(n).delay, 60u);
    EXPECT_TRUE(decoder.GetFrameImage(n).empty());
  }
}

TEST(GifDecoder, FramePictureIsATopDownBmpWithAlpha) {
  GifBytes gif;
  // The screen is 3 by 2, but the frame covers only the top row, so the bottom row stays
  // unpainted.
  gif.Header(3, 2, kColours).Frame(0, 0, 3, 1, {0, 1, 2}).End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "bmp.gif").status, GifStatus::Ok);
  const ByteArray bmp = decoder.GetFrameImage(1);
  // The header part is 138 bytes: a 14-byte file header and a 124-byte V5 header. Then come 4
  // bytes for each screen pixel, 3 × 2 × 4 = 24, so the total is 162.
  ASSERT_EQ(bmp.size(), 138u + 3 * 2 * 4);
  // Copies the 32-bit field at a byte offset into a value in host order.
  auto u32 = [&](size_t at) {
    std::uint32_t v;
    std::memcpy(&v, &bmp[at], 4);
    return v;
  };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(u32(10), 138u);                                 // pixels after both headers
  EXPECT_EQ(u32(14), 124u);                                 // BITMAPV5HEADER
  EXPECT_EQ(static_cast<std::int32_t>(u32(22)), -2);        // top row first
  EXPECT_EQ(u32(30), 3u);                                   // BI_BITFIELDS
  // Offset 54 holds the red channel mask, and offset 66 holds the alpha mask.
  EXPECT_EQ(u32(54), 0x00FF0000u);
  EXPECT_EQ(u32(66), 0xFF000000u);
  // The first stored pixel is the top-left one, written as 0xAARRGGBB.
  EXPECT_EQ(u32(138), 0xFFFF0000u);  // red, opaque, first pixel of the top row

  const QImage image = Picture(decoder, 1);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
  // The frame never touched the second row, so it stays fully transparent.
  EXPECT_EQ(image.pixel(0, 1), kClear);
}

// Frame 1 paints the screen red, frame 2 a blue square in the middle with the disposal under
// test, frame 3 one green pixel in a corner: frame 3 shows what the disposal left.
TEST(GifDecoder, DisposalMethods) {
  // Each case pairs a disposal value for frame 2 with the colour that frame 3 must show where
  // frame 2's blue square was.
  const struct {
    int disposal;
    QRgb middle;
  } cases[] = {{0, qRgb(0, 0, 255)}, {1, qRgb(0, 0, 255)}, {2, kClear}, {3, qRgb(255, 0, 0)}, {5, qRgb(0, 0, 255)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disposal);
    GifBytes gif;
    // Frame 1 paints all 16 pixels with index 0, which is red.
    gif.Header(4, 4, kColours).Frame(0, 0, 4, 4, Fill(16, 0));
    // Frame 2 uses the disposal under test with a delay of 5, and paints a 2 by 2 square at (1,1)
    // with index 2, which is blue.
    gif.Control(5, c.disposal).Frame(1, 1, 2, 2, Fill(4, 2));
    // Frame 3 paints only (0,0) green, so the rest of its picture shows what frame 2's disposal
    // left behind.
    gif.Frame(0, 0, 1, 1, {1}).End();
    GifDecoder decoder;
    ASSERT_EQ(Open(decoder, gif, "disposal.gif").info.frameCount, 3);
    // Disposal only acts after its frame, so frame 2 itself always shows the blue square.
    EXPECT_EQ(Picture(decoder, 2).pixel(1, 1), qRgb(0, 0, 255));
    const QImage third = Picture(decoder, 3);
    // Disposals 0 and 1 keep the square. Disposal 2 clears it to transparent, not to a background
    // colour. Disposal 3 brings back frame 1's red. The unknown value 5 acts like keeping the
    // square.
    EXPECT_EQ(third.pixel(1, 1), c.middle);
    EXPECT_EQ(third.pixel(2, 2), c.middle);
    EXPECT_EQ(third.pixel(0, 0), qRgb(0, 255, 0));
    // Pixel (3,3) was outside frame 2's square, so it keeps frame 1's red in every case.
    EXPECT_EQ(third.pixel(3, 3), qRgb(255, 0, 0));
  }
}

TEST(GifDecoder, RestoreToPreviousOnTheFirstFrameClearsAndGoingBackDecodesAgain) {
  GifBytes gif;
  // Frame 1 paints both pixels red and sets disposal 3. Frame 2 then paints only x = 1, in blue.
  gif.Header(2, 1, kColours).Control(1, 3).Frame(0, 0, 2, 1, {0, 0}).Frame(1, 0, 1, 1, {2}).End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "previous.gif").info.frameCount, 2);
  const ByteArray second = decoder.GetFrameImage(2);
  const QImage image = QImage::fromData(second.data(), static_cast<int>(second.size()), "BMP").convertToFormat(QImage::Format_ARGB32);
  // When the first frame is restored to the previous state, there is no earlier picture to go back
  // to, so its area is cleared to transparent.
  EXPECT_EQ(image.pixel(0, 0), kClear);
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
  // Asking for frame 1 again has to give red, and then frame 2 must come out byte for byte as
  // before. This shows the decoder rebuilds the composition and does not draw onto the state it
  // already had.
  EXPECT_EQ(Picture(decoder, 1).pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(decoder.GetFrameImage(2), second);
  // Asking for the same frame twice in a row also returns identical bytes.
  EXPECT_EQ(decoder.GetFrameImage(2), second);
}

TEST(GifDecoder, TransparencyAndIndicesPastThePaletteLeaveTheCanvas) {
  GifBytes gif;
  // Frame 1 paints all four pixels red, which gives the later frames a background to show through.
  gif.Header(4, 1, kColours).Frame(0, 0, 4, 1, Fill(4, 0));
  // Two-colour local table; index 1 transparent, index 2 and 3 lie past the table.
  gif.Control(0, 1, 1).Frame(0, 0, 4, 1, {0, 1, 2, 3}, {kGreen, kBlue}, 2);
  // A transparent index past the table still makes that index transparent.
  gif.Control(0, 1, 200).Frame(0, 0, 2, 1, {200, 1}, {kWhite, kBlue});
  gif.End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "transparent.gif").info.frameCount, 3);
  const QImage second = Picture(decoder, 2);
  // For frame 2, index 0 paints green. Index 1 is transparent, index 2 and index 3 lie past the
  // table, and all three leave frame 1's red in place.
  EXPECT_EQ(second.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(second.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(second.pixel(2, 0), qRgb(255, 0, 0));
  EXPECT_EQ(second.pixel(3, 0), qRgb(255, 0, 0));
  const QImage third = Picture(decoder, 3);
  // For frame 3, index 200 is the transparent index, so x = 0 keeps frame 2's green, while index 1
  // paints blue from the {white, blue} table.
  EXPECT_EQ(third.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(third.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(GifDecoder, NoColourTableAtAllPaintsNothing) {
  GifBytes gif;
  // Header with no colours means there is no global table, and the frame has no local table
  // either.
  gif.Header(2, 2).Frame(0, 0, 2, 2, Fill(4, 1)).End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "no-colour-table.gif").info.frameCount, 1);
  const QImage image = Picture(decoder, 1);
  ASSERT_EQ(image.size(), QSize(2, 2));
  // With no table at all, index 1 paints nothing.
  EXPECT_EQ(image.pixel(1, 1), kClear);
  EXPECT_TRUE(decoder.GetFrameInfo(1).colourTable.empty());
}

TEST(GifDecoder, FramesOutsideTheScreenAreClippedAndEmptyFramesCount) {
  GifBytes gif;
  gif.Header(4, 4, kColours).Frame(0, 0, 4, 4, Fill(16, 0));
  // This frame is 4 by 4 at (3,3) on a 4 by 4 screen, so only pixel (3,3) lands on the screen.
  gif.Frame(3, 3, 4, 4, Fill(16, 2));      // mostly outside
  gif.Frame(9, 9, 2, 2, Fill(4, 1));       // wholly outside
  gif.Frame(1, 1, 0, 0, {});               // zero-sized
  gif.Frame(0, 2, 0, 5, {});               // zero width
  gif.End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "outside.gif").info.frameCount, 5);
  const QImage second = Picture(decoder, 2);
  // Only the corner turns blue. Its neighbour (2,3) keeps frame 1's red.
  EXPECT_EQ(second.pixel(3, 3), qRgb(0, 0, 255));
  EXPECT_EQ(second.pixel(2, 3), qRgb(255, 0, 0));
  // Frames that are wholly outside the screen or have no size are still counted, and their
  // pictures are the same as the one before.
  EXPECT_EQ(Picture(decoder, 3), second);
  EXPECT_EQ(Picture(decoder, 5), second);
}

// Only complete rows are drawn; the declared size allocates nothing beyond one row.
TEST(GifDecoder, HugeDeclaredFramesInATinyFileDecodeWhatIsThere) {
  GifBytes wide;
  // Twenty pixels are far fewer than one row 65535 pixels wide, so no row is complete and nothing
  // is drawn.
  wide.Header(8, 8, kColours).Frame(0, 0, 65535, 65535, Fill(20, 2)).End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, wide, "frame-65535x65535.gif").info.frameCount, 1);
  QImage image = Picture(decoder, 1);
  ASSERT_EQ(image.size(), QSize(8, 8));
  EXPECT_EQ(image.pixel(0, 0), kClear);

  GifBytes tall;
  // Twenty pixels make two full 8-pixel rows and 4 pixels left over, so rows 0 and 1 are drawn and
  // row 2 is not.
  tall.Header(8, 8, kColours).Frame(0, 0, 8, 65535, Fill(20, 2)).End();
  // The same decoder opens the second file, because Open calls Create again.
  ASSERT_EQ(Open(decoder, tall, "frame-8x65535.gif").info.frameCount, 1);
  image = Picture(decoder, 1);
  EXPECT_EQ(image.pixel(7, 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(0, 2), kClear);
}

TEST(GifDecoder, ScreensAboveThePixelLimitAreRefused) {
  GifBytes gif;
  // A 65535 by 65535 screen is above the default pixel limit, so Open refuses it with TooLarge and
  // no frames.
  gif.Header(65535, 65535, kColours).Frame(0, 0, 1, 1, {0}).End();
  GifDecoder decoder;
  const Opened opened = Open(decoder, gif, "screen-65535x65535.gif");
  EXPECT_EQ(opened.status, GifStatus::TooLarge);
  EXPECT_EQ(opened.info.frameCount, 0);
  EXPECT_TRUE(decoder.GetFrameImage(1).empty());

  GifBytes small;
  small.Header(100, 100, kColours).Frame(0, 0, 1, 1, {0}).End();
  // A 100 by 100 screen has 10000 pixels. A limit of 9999 refuses it, and a limit of exactly 10000
  // accepts it, so the limit includes its own value.
  EXPECT_EQ(decoder.Open(small.Save(Output("limit.gif")), 9999), GifStatus::TooLarge);
  EXPECT_EQ(decoder.Open(Output("limit.gif"), 10000), GifStatus::Ok);
}

TEST(GifDecoder, ZeroScreenTakesTheFramesExtent) {
  GifBytes gif;
  // A 0 by 0 screen takes its size from the frame's far edges: 2 + 3 = 5 wide and 1 + 2 = 3 high.
  gif.Header(0, 0, kColours).Frame(2, 1, 3, 2, Fill(6, 1)).End();
  GifDecoder decoder;
  const Opened opened = Open(decoder, gif, "screen-0x0.gif");
  EXPECT_EQ(opened.info.width, 5);
  EXPECT_EQ(opened.info.height, 3);
  // Pixel (4,2) is the frame's bottom-right corner, painted with index 1, which is green.
  EXPECT_EQ(Picture(decoder, 1).pixel(4, 2), qRgb(0, 255, 0));
}

TEST(GifDecoder, LzwCodeSizes) {
  // 12 and above cannot be decoded: the frame is dropped with all after it.
  GifBytes twelve;
  // The second frame asks for code size 12 with an empty local table. Both it and the third frame
  // are dropped, which leaves one frame.
  twelve.Header(2, 1, kColours).Frame(0, 0, 2, 1, {0, 0}).Frame(0, 0, 2, 1, {1, 1}, {}, 12).Frame(0, 0, 1, 1, {2}).End();
  GifDecoder decoder;
  EXPECT_EQ(Open(decoder, twelve, "lzw-code-size-12.gif").info.frameCount, 1);
  // The one frame kept is frame 1, which is red at (1,0).
  EXPECT_EQ(Picture(decoder, 1).pixel(1, 0), qRgb(255, 0, 0));

  // 0 is decoded as giflib reads it; whatever the pixels, the frame is kept and drawn.
  GifBytes zero;
  // Code size 0 does not stop the frame from being counted and drawn at the screen's size.
  zero.Header(2, 1, kColours).Frame(0, 0, 2, 1, {0, 0}, {}, 0).End();
  EXPECT_EQ(Open(decoder, zero, "lzw-code-size-0.gif").info.frameCount, 1);
  EXPECT_EQ(Picture(decoder, 1).size(), QSize(2, 1));
}

TEST(GifDecoder, CutOffFilesKeepTheCompleteFrames) {
  GifBytes gif;
  // The file has two full-screen frames, red (index 0) and then green (index 1).
  gif.Header(16, 16, kColours).Frame(0, 0, 16, 16, Fill(256, 0)).Frame(0, 0, 16, 16, Fill(256, 1)).End();
  const ByteArray& whole = gif.bytes();
  // The 13 bytes are the 6-byte signature and the 7-byte screen descriptor. The 12 bytes are the
  // global table of 4 colours × 3.
  const size_t header = 13 + 12;
  // Cutting after the screen descriptor still opens with Ok and keeps every complete frame.
  // Cutting inside the screen descriptor, or giving an empty file, fails with ReadFailed.
  const struct {
    size_t size;
    int frames;
    GifStatus status;
  } cases[] = {{whole.size(), 2, GifStatus::Ok},
               {whole.size() - 1, 2, GifStatus::Ok},  // no trailer
               {whole.size() - 30, 1, GifStatus::Ok},  // inside frame 2's data
               {header + 5, 0, GifStatus::Ok},         // inside frame 1's descriptor
               {header, 0, GifStatus::Ok},
               {10, 0, GifStatus::ReadFailed},         // inside the screen descriptor
               {0, 0, GifStatus::ReadFailed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    GifBytes cut;
    // Keeps only the first c.size bytes of the whole file.
    cut.Raw(ByteArray(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size)));
    GifDecoder decoder;
    const Opened opened = Open(decoder, cut, "cut-off.gif");
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(opened.info.frameCount, c.frames);
    if (c.frames > 0) {
      // The last frame kept decides pixel (15,15): with one frame it is red, with two it is green.
      EXPECT_EQ(Picture(decoder, c.frames).pixel(15, 15), c.frames == 1 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    }
  }
}

TEST(GifDecoder, ImageDataEndingEarlyKeepsTheRowsBeforeIt) {
  GifBytes gif;
  // The image data ends after 4 pixels, which is one row of this 4 by 2 frame.
  gif.Header(4, 2, kColours).Frame(0, 0, 4, 2, Fill(4, 1)).End();  // the end code after row 1
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "short-image-data.gif").info.frameCount, 1);
  const QImage image = Picture(decoder, 1);
  // Row 0 is complete and green, and row 1 was never reached, so it stays clear.
  EXPECT_EQ(image.pixel(3, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(0, 1), kClear);
}

TEST(GifDecoder, EmptyGraphicControlExtensionIsIgnored) {
  GifBytes gif;
  // 0x21 0xF9 opens a graphic control extension. The first one has no data at all, and the second
  // has a 2-byte block where a full one holds 4. Both are followed by a zero terminator.
  gif.Header(1, 1, kColours).Raw({0x21, 0xF9, 0}).Frame(0, 0, 1, 1, {2}).Raw({0x21, 0xF9, 2, 9, 9, 0}).Frame(0, 0, 1, 1, {1}).End();
  GifDecoder decoder;
  const Opened opened = Open(decoder, gif, "empty-graphic-control.gif");
  ASSERT_EQ(opened.info.frameCount, 2);
  for (int n : {1, 2}) {
    // Both broken controls are ignored. The frames read a delay of 0 and a disposal of 0, not the
    // default record's delay of 60.
    EXPECT_EQ(decoder.GetFrameInfo(n).delay, 0u);
    EXPECT_EQ(decoder.GetFrameInfo(n).disposal, 0);
  }
  // With no loop block in the file, loopExtension reads 0, even though a fresh record starts at 1.
  EXPECT_EQ(opened.info.loopExtension, 0u);
  // Frame 2 paints index 1, which is green, over frame 1's blue.
  EXPECT_EQ(Picture(decoder, 2).pixel(0, 0), qRgb(0, 255, 0));
}

TEST(GifDecoder, InterlacedRowsLandWhereTheyBelong) {
  // Nine rows, row r painted with colour r % 4; file order is 0, 8, 4, 2, 6, 1, 3, 5, 7.
  std::vector<std::uint8_t> pixels;
  // Rows are pushed in interlaced file order, and each row is painted with colour r % 4, so every
  // row's final position can be checked.
  for (int r : {0, 8, 4, 2, 6, 1, 3, 5, 7}) pixels.push_back(static_cast<std::uint8_t>(r % 4));
  GifBytes gif;
  gif.Header(1, 9, kColours).Frame(0, 0, 1, 9, pixels, {}, -1, true).End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "interlaced.gif").info.frameCount, 1);
  const QImage image = Picture(decoder, 1);
  // Each row has to be opaque and show kColours[r % 4], which proves it was moved back to its true
  // row.
  for (int r = 0; r < 9; ++r) EXPECT_EQ(image.pixel(0, r), 0xFF000000u | kColours[r % 4]) << r;
}

TEST(GifDecoder, ThousandsOfOnePixelFrames) {
  GifBytes gif;
  gif.Header(100, 50, kColours);
  // Frame i paints one pixel at (i % 100, i / 100) with index i % 3 and disposal 0, so each pixel
  // stays on screen after its frame.
  for (int i = 0; i < 5000; ++i) gif.Control(1, 0).Frame(i % 100, i / 100, 1, 1, {static_cast<std::uint8_t>(i % 3)});
  gif.End();
  GifDecoder decoder;
  ASSERT_EQ(Open(decoder, gif, "5000-frames.gif").info.frameCount, 5000);
  EXPECT_EQ(decoder.GetFrameInfo(5000).left, 99);
  EXPECT_EQ(decoder.GetFrameInfo(5000).top, 49);
  QImage last;
  // Every frame is decoded in order, and only the last picture is kept to check the accumulated
  // result.
  for (int n = 1; n <= 5000; ++n) {
    if (n == 5000) {
      last = Picture(decoder, n);
    } else {
      decoder.GetFrameImage(n);
    }
  }
  // Frame 1 (i = 0) gave red at (0,0) and frame 2 (i = 1) gave green at (1,0). Frame 5000 (i =
  // 4999) gives index 4999 % 3 = 1 at (99,49).
  EXPECT_EQ(last.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(last.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(last.pixel(99, 49), qRgb(0, 255, 0));  // frame 5000: 4999 % 3 == 1
}

// Only regular files are read: a named pipe, a device or a folder fails at once.
TEST(GifDecoder, UnreadableFilesHaveNoFrames) {
  GifBytes notGif;
  // These bytes start with something other than a GIF signature.
  notGif.Raw({'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  const std::string fifo = Output("named-pipe.gif");
  ASSERT_TRUE(MakeFifo(fifo));
  // The paths are, in order: a missing file, a file that is not a GIF, the output folder itself
  // (an empty name), a named pipe and a device.
  const std::string paths[] = {Output("missing.gif"), notGif.Save(Output("not-a-gif.gif")), Output(""), fifo,
                               "/dev/zero"};
  // The file is removed first so that the first path really is missing.
  QFile::remove(QString::fromStdString(paths[0]));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    GifDecoder decoder;
    decoder.Create();
    GifStatus status = GifStatus::Ok;
    EXPECT_TRUE(ReturnsWithoutAWriter(path, [&] { status = decoder.Open(path); }));
    EXPECT_EQ(status, GifStatus::ReadFailed);
    const GifImageInfo info = decoder.GetImageInfo();
    // A failed open leaves no frames, a width of 0 and an empty picture.
    EXPECT_EQ(info.frameCount, 0);
    EXPECT_EQ(info.width, 0);
    EXPECT_TRUE(decoder.GetFrameImage(1).empty());
    // Close still returns Ok after a failed open.
    EXPECT_EQ(decoder.Close(), GifStatus::Ok);
  }
}

// The same file's bytes held in memory open as the file does; nothing holds no GIF.
TEST(GifDecoder, OpensBytesAsItOpensTheFile) {
  GifBytes gif;
  // Frame 1 uses the global table. Frame 2 has a four-colour local table.
  gif.Header(3, 2, kColours).Comment("bytes").Control(5, 0).Frame(0, 0, 3, 2, {0, 1, 2, 3, 0, 1});
  gif.Control(7, 0).Frame(1, 0, 1, 1, {3}, {kBlue, kWhite, kRed, kGreen}).End();
  GifDecoder fromFile, fromBytes;
  ASSERT_EQ(Open(fromFile, gif, "bytes.gif").status, GifStatus::Ok);
  // The file GifBytes saved is read back byte for byte, so both decoders see the same input.
  const ExactBytes bytes = ExactBytes::FromFile(QString::fromStdString(Output("bytes.gif")));
  ASSERT_EQ(fromBytes.OpenBytes(bytes.data(), bytes.size()), GifStatus::Ok);
  EXPECT_EQ(fromBytes.GetImageInfo().comment, "bytes");
  ASSERT_EQ(fromBytes.GetImageInfo().frameCount, 2);
  for (int n = 1; n <= 2; ++n) {
    // Pictures, colour tables and delays have to be the same from the file and from memory.
    EXPECT_EQ(fromBytes.GetFrameImage(n), fromFile.GetFrameImage(n)) << n;
    EXPECT_EQ(fromBytes.GetFrameInfo(n).colourTable, fromFile.GetFrameInfo(n).colourTable) << n;
    EXPECT_EQ(fromBytes.GetFrameInfo(n).delay, fromFile.GetFrameInfo(n).delay) << n;
  }
  // Index 3 in the local table {blue, white, red, green} is green.
  EXPECT_EQ(Picture(fromBytes, 2).pixel(1, 0), qRgb(0, 255, 0));  // the local table's last colour
  EXPECT_EQ(fromBytes.GetFrameInfo(1).colourTable.size(), 12u);     // the global table
  // Five bytes are not enough to open and give ReadFailed, just like a null pointer with size 0.
  EXPECT_EQ(fromBytes.OpenBytes(bytes.data(), 5), GifStatus::ReadFailed);
  EXPECT_EQ(fromBytes.OpenBytes(nullptr, 0), GifStatus::ReadFailed);
  // After a failed OpenBytes, the earlier successful open's frames are gone.
  EXPECT_EQ(fromBytes.GetImageInfo().frameCount, 0);
  // A 3 by 2 screen has 6 pixels, which is above a limit of 5, so the result is TooLarge.
  EXPECT_EQ(fromBytes.OpenBytes(bytes.data(), bytes.size(), 5), GifStatus::TooLarge);
}

TEST(GifDecoder, FreshRecords) {
  // A fresh image record has loopExtension 1 and zero in every number field.
  const GifImageInfo image;
  EXPECT_EQ(image.loopExtension, 1u);
  EXPECT_EQ(image.width + image.height + image.loopCount + image.backgroundIndex + image.frameCount, 0);
  EXPECT_TRUE(image.comment.empty());
  const GifFrameInfo frame;
  // A fresh frame record has a delay of 60 and zero everywhere else.
  EXPECT_EQ(frame.delay, 60u);
  EXPECT_EQ(frame.left + frame.top + frame.hasTransparency + frame.transparentIndex + frame.disposal + frame.width +
                frame.height + frame.interlaced,
            0);
  EXPECT_TRUE(frame.colourTable.empty());
}

}  // namespace
