/*
 * Tests the GIF encoder. Create takes the screen, AddFrame takes a frame record with the program's
 * BMP file bytes, SaveToFile writes the file, and Close ends the session. The output is read back
 * by giflib, by Qt and by the program's own decoder, so the checks do not depend on the encoder
 * agreeing with itself. The cases cover round trips, BMP depths, frame placement, loop and comment
 * blocks, refused calls and failed writes, how delays and disposals are stored, frame order, and
 * how closely photo-like and exact colours survive quantisation.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/gif/gif.h"
#include "support/bmp_file_image.h"
#include "support/photo_like.h"

namespace {

// Creates the gif output folder if needed and returns the full path for the name.
std::string Output(const std::string& name) {
  QDir().mkpath(MARVOLI_TEST_OUTPUT "/gif");
  return std::string(MARVOLI_TEST_OUTPUT "/gif/") + name;
}

// Returns an opaque RGB32 image of the given size filled with one colour.
QImage Solid(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The quantiser works in a gamma space: a colour may come back one step off.
void ExpectNear(QRgb got, QRgb want) {
  // A difference of up to 2 in each channel is allowed.
  EXPECT_NEAR(qRed(got), qRed(want), 2);
  EXPECT_NEAR(qGreen(got), qGreen(want), 2);
  EXPECT_NEAR(qBlue(got), qBlue(want), 2);
}

// Only the screen size is set, so every other field keeps its fresh value, such as loopExtension 1
// and an empty comment.
GifImageInfo Screen(int width, int height) {
  GifImageInfo info;
  info.width = static_cast<std::uint16_t>(width);
  info.height = static_cast<std::uint16_t>(height);
  return info;
}

// giflib's own whole-file reader, on our output only.
struct Slurped {
  // The deleter closes a giflib file handle when the unique_ptr is destroyed.
  struct Close {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
  };
  std::unique_ptr<GifFileType, Close> gif;
  // The file is opened and then fully read. If either step fails, gif is left null, so each caller
  // checks it before using it.
  explicit Slurped(const std::string& path) {
    int error = 0;
    gif.reset(DGifOpenFileName(path.c_str(), &error));
    if (gif && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
  }
  // Starts from a zeroed block and ignores giflib's return value, so a frame with no control block
  // reads as zero delay and disposal 0.
  GraphicsControlBlock Control(int i) const {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif.get(), i, &control);
    return control;
  }
  // giflib files the extensions before the first frame under that frame.
  const ExtensionBlock* Find(int function) const {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i < first.ExtensionBlockCount; ++i)
      if (first.ExtensionBlocks[i].Function == function) return &first.ExtensionBlocks[i];
    // Returns null when no block before the first frame has this function code.
    return nullptr;
  }
};

TEST(GifEncoder, RoundTripThroughIndependentReaders) {
  GifImageInfo image = Screen(40, 30);
  image.loopCount = 3;
  image.comment = "Varnik";
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(image), GifStatus::Ok);
  const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200)};
  // The delays are in milliseconds, so in the file they become 10, 25 and 0 hundredths of a
  // second.
  const std::uint32_t delays[] = {100, 250, 0};
  for (int i = 0; i < 3; ++i) {
    GifFrameInfo frame;
    frame.delay = delays[i];
    frame.disposal = 2;
    frame.width = 40;
    frame.height = 30;
    ASSERT_EQ(encoder.AddFrame(frame, BmpFileImage(Solid(40, 30, colours[i]))), GifStatus::Ok);
  }
  const std::string path = Output("round-trip.gif");
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
  EXPECT_EQ(encoder.Close(), GifStatus::Ok);

  const Slurped slurped(path);
  ASSERT_TRUE(slurped.gif);
  EXPECT_EQ(slurped.gif->SWidth, 40);
  EXPECT_EQ(slurped.gif->SHeight, 30);
  ASSERT_EQ(slurped.gif->ImageCount, 3);
  for (int i = 0; i < 3; ++i) {
    // giflib reports the delay in hundredths, which is the millisecond value divided by 10.
    EXPECT_EQ(slurped.Control(i).DelayTime, static_cast<int>(delays[i] / 10));
    EXPECT_EQ(slurped.Control(i).DisposalMode, 2);
    EXPECT_EQ(slurped.gif->SavedImages[i].ImageDesc.Width, 40);
    EXPECT_NE(slurped.gif->SavedImages[i].ImageDesc.ColorMap, nullptr);
  }
  const ExtensionBlock* netscape = slurped.Find(APPLICATION_EXT_FUNC_CODE);
  ASSERT_NE(netscape, nullptr);
  // The application block starts with an 11-byte identifier.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(netscape->Bytes), 11), "NETSCAPE2.0");
  const ExtensionBlock* loop = slurped.Find(CONTINUE_EXT_FUNC_CODE);
  ASSERT_NE(loop, nullptr);
  // The loop count is stored little-endian in bytes 1 and 2 of the sub-block: 3 | 0 << 8 = 3.
  EXPECT_EQ(loop->Bytes[1] | loop->Bytes[2] << 8, 3);
  const ExtensionBlock* comment = slurped.Find(COMMENT_EXT_FUNC_CODE);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(comment->Bytes), comment->ByteCount), "Varnik");

  // Qt reads the same file on its own terms and must find 3 frames and a loop count of 3.
  QImageReader qt(QString::fromStdString(path));
  EXPECT_EQ(qt.imageCount(), 3);
  EXPECT_EQ(qt.loopCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const QImage frame = qt.read();
    ASSERT_FALSE(frame.isNull());
    // The centre pixel of each frame has to be close to that frame's solid colour after
    // quantisation.
    ExpectNear(frame.pixel(20, 15), colours[i]);
  }

  // And our own decoder reads back what it would hand the composition.
  GifDecoder decoder;
  ASSERT_EQ(decoder.Open(path), GifStatus::Ok);
  const GifImageInfo back = decoder.GetImageInfo();
  EXPECT_EQ(back.frameCount, 3);
  // Reading the loop block back gives loopExtension 1 and the count 3.
  EXPECT_EQ(back.loopExtension, 1u);
  EXPECT_EQ(back.loopCount, 3);
  EXPECT_EQ(back.comment, "Varnik");
  // Our decoder turns the stored 25 hundredths back into 250 milliseconds.
  EXPECT_EQ(decoder.GetFrameInfo(2).delay, 250u);
}

TEST(GifEncoder, ReadsTheProgramsBmpFileImageAtEveryDepth) {
  // The same picture is written as 32-, 24- and 16-bit BMP bytes, and each one must encode to the
  // same result.
  for (int bits : {32, 24, 16}) {
    SCOPED_TRACE(bits);
    GifEncoder encoder;
    ASSERT_EQ(encoder.Create(Screen(5, 3)), GifStatus::Ok);
    QImage picture = Solid(5, 3, qRgb(0, 0, 255));
    picture.setPixel(0, 0, qRgb(255, 0, 0));  // top-left: the rows are stored bottom first
    // A default frame record has size 0, so the frame takes the picture's size.
    ASSERT_EQ(encoder.AddFrame(GifFrameInfo{}, BmpFileImage(picture, bits)), GifStatus::Ok);
    const std::string path = Output("depth.gif");
    ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
    // QImage loads the first frame of the GIF.
    const QImage back = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), QSize(5, 3));
    ExpectNear(back.pixel(0, 0), qRgb(255, 0, 0));
    ExpectNear(back.pixel(4, 2), qRgb(0, 0, 255));
  }
}

// The frame's rectangle: its own size (0: the picture's), cut to the picture and the screen,
// moved back inside the screen. The composition keeps the source's position but sets the
// screen's size, so a screen-sized frame must land at 0,0.
TEST(GifEncoder, PlacesFramesInsideTheScreen) {
  // Case 3: a 4 by 4 frame at (14,9) would stick out of the 16 by 10 screen, so it moves to (16 −
  // 4, 10 − 4) = (12,6). Case 1 is screen-sized, so it moves to (0,0). Case 6 is cut to the
  // screen's 16 by 10.
  const struct {
    int left, top, width, height;  // asked for
    int pictureWidth, pictureHeight;
    int wantLeft, wantTop, wantWidth, wantHeight;
  } cases[] = {
      {7, 5, 16, 10, 16, 10, 0, 0, 16, 10},  // screen-sized at an offset
      {2, 3, 4, 4, 4, 4, 2, 3, 4, 4},        // fits where it is
      {14, 9, 4, 4, 4, 4, 12, 6, 4, 4},      // pushed back in
      {0, 0, 0, 0, 6, 5, 0, 0, 6, 5},        // size 0: the picture's
      {1, 1, 30, 30, 8, 8, 1, 1, 8, 8},      // larger than the picture
      {0, 0, 0, 0, 40, 40, 0, 0, 16, 10},    // picture larger than the screen
  };
  for (const auto& c : cases) {
    // The trace key is left × 100 + top, so it tells the cases apart.
    SCOPED_TRACE(c.left * 100 + c.top);
    GifEncoder encoder;
    ASSERT_EQ(encoder.Create(Screen(16, 10)), GifStatus::Ok);
    GifFrameInfo frame;
    frame.left = static_cast<std::uint16_t>(c.left);
    frame.top = static_cast<std::uint16_t>(c.top);
    frame.width = static_cast<std::uint16_t>(c.width);
    frame.height = static_cast<std::uint16_t>(c.height);
    ASSERT_EQ(encoder.AddFrame(frame, BmpFileImage(Solid(c.pictureWidth, c.pictureHeight, qRgb(9, 9, 9)))), GifStatus::Ok);
    const std::string path = Output("placement.gif");
    ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
    const Slurped slurped(path);
    ASSERT_TRUE(slurped.gif);
    ASSERT_EQ(slurped.gif->ImageCount, 1);
    const GifImageDesc& desc = slurped.gif->SavedImages[0].ImageDesc;
    EXPECT_EQ(desc.Left, c.wantLeft);
    EXPECT_EQ(desc.Top, c.wantTop);
    EXPECT_EQ(desc.Width, c.wantWidth);
    EXPECT_EQ(desc.Height, c.wantHeight);
  }
}

// An animation without frames is no picture: nothing is written, an earlier file stays.
TEST(GifEncoder, NoFramesWritesNothing) {
  // The file is removed first, so its absence afterwards shows that nothing was written.
  const std::string path = Output("no-frames.gif");
  std::remove(path.c_str());
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(Screen(8, 8)), GifStatus::Ok);
  EXPECT_EQ(encoder.SaveToFile(path), GifStatus::NoFrames);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

TEST(GifEncoder, NoLoopExtensionWhenAsked) {
  GifImageInfo image = Screen(8, 8);
  // Setting loopExtension to 0 asks for no loop block. The comment is left empty.
  image.loopExtension = 0;
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(image), GifStatus::Ok);
  ASSERT_EQ(encoder.AddFrame(GifFrameInfo{}, BmpFileImage(Solid(8, 8, qRgb(1, 2, 3)))), GifStatus::Ok);
  const std::string path = Output("no-loop.gif");
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
  int error = 0;
  // The records are read one at a time, so the check can stop at the first frame.
  const std::unique_ptr<GifFileType, Slurped::Close> gif(DGifOpenFileName(path.c_str(), &error));
  ASSERT_TRUE(gif);
  // Up to the frame, no application extension (the loop) and no comment.
  for (GifRecordType type; DGifGetRecordType(gif.get(), &type) == GIF_OK && type == EXTENSION_RECORD_TYPE;) {
    // The loop stops at the first record that is not an extension, which is the frame, so only the
    // blocks before it are checked.
    int code = 0;
    GifByteType* block = nullptr;
    // Each extension's data sub-blocks are read to the end, so the next record type can be read
    // after them.
    ASSERT_EQ(DGifGetExtension(gif.get(), &code, &block), GIF_OK);
    EXPECT_NE(code, APPLICATION_EXT_FUNC_CODE);
    EXPECT_NE(code, COMMENT_EXT_FUNC_CODE);
    while (block) ASSERT_EQ(DGifGetExtensionNext(gif.get(), &block), GIF_OK);
  }
}

TEST(GifEncoder, RefusesWhatItCannotDo) {
  GifEncoder encoder;
  const ByteArray picture = BmpFileImage(Solid(4, 4, qRgb(1, 2, 3)));
  // Before Create, both AddFrame and SaveToFile return WrongState.
  EXPECT_EQ(encoder.AddFrame(GifFrameInfo{}, picture), GifStatus::WrongState);
  EXPECT_EQ(encoder.SaveToFile(Output("never.gif")), GifStatus::WrongState);
  // A screen 0 pixels wide is refused, and the encoder stays uncreated, so AddFrame still gives
  // WrongState.
  EXPECT_EQ(encoder.Create(Screen(0, 4)), GifStatus::InvalidParameter);
  EXPECT_EQ(encoder.AddFrame(GifFrameInfo{}, picture), GifStatus::WrongState);

  ASSERT_EQ(encoder.Create(Screen(4, 4)), GifStatus::Ok);
  // Empty bytes and a header cut off after "BM" are both refused.
  EXPECT_EQ(encoder.AddFrame(GifFrameInfo{}, ByteArray{}), GifStatus::InvalidParameter);
  EXPECT_EQ(encoder.AddFrame(GifFrameInfo{}, ByteArray{'B', 'M', 1, 2, 3}), GifStatus::InvalidParameter);
  ASSERT_EQ(encoder.AddFrame(GifFrameInfo{}, picture), GifStatus::Ok);

  // A folder that does not exist: nothing is written, no temporary file is left behind.
  const QString folder = QString::fromStdString(Output("missing-folder"));
  // The folder is removed first, so the save really aims into a folder that does not exist.
  QDir(folder).removeRecursively();
  EXPECT_EQ(encoder.SaveToFile(folder.toStdString() + "/out.gif"), GifStatus::WriteFailed);
  // The failed save must not create the folder.
  EXPECT_FALSE(QDir(folder).exists());
  // A folder at the path: the finished temporary file cannot take its place and is removed.
  QDir().mkpath(folder + "/taken.gif");
  EXPECT_EQ(encoder.SaveToFile(folder.toStdString() + "/taken.gif"), GifStatus::WriteFailed);
  // Only the blocking folder is left, even counting hidden entries.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"taken.gif"});
  QDir(folder).removeRecursively();

  // Saving replaces the file whole and leaves no temporary file beside it.
  const std::string path = Output("replaced.gif");
  // This creates an empty file at the path, and the temporary QFile closes at the end of the
  // statement.
  QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly);
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
  // The frame added earlier is still held after the two failed saves, so the replacement holds
  // exactly 1 frame.
  EXPECT_EQ(Slurped(path).gif->ImageCount, 1);
  // Any name starting with "replaced.gif." would be a leftover temporary file.
  const QStringList leftovers = QDir(QString::fromStdString(Output(""))).entryList({"replaced.gif.*"});
  EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();

  EXPECT_EQ(encoder.Close(), GifStatus::Ok);
  // After Close the session has ended, so AddFrame gives WrongState again.
  EXPECT_EQ(encoder.AddFrame(GifFrameInfo{}, picture), GifStatus::WrongState);
}

TEST(GifEncoder, DelaysAndDisposalsAreWrittenAsGifHoldsThem) {
  // Delays are rounded to the nearest hundredth: 14 ms gives 1 and 15 ms gives 2. 700000 ms would
  // be 70000, which is capped at 65535. Disposals 0, 1 and 3 are kept, and 4 and 255 are written
  // as 0.
  const struct {
    std::uint32_t delayMs;
    int delayWritten;
    std::uint8_t disposal;
    int disposalWritten;
  } cases[] = {{0, 0, 0, 0}, {14, 1, 1, 1}, {15, 2, 3, 3}, {60, 6, 4, 0}, {700000, 65535, 255, 0}};
  // All five cases go into one file, and the frames are read back in the order they were added.
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(Screen(2, 2)), GifStatus::Ok);
  for (const auto& c : cases) {
    GifFrameInfo frame;
    frame.delay = c.delayMs;
    frame.disposal = c.disposal;
    ASSERT_EQ(encoder.AddFrame(frame, BmpFileImage(Solid(2, 2, qRgb(5, 5, 5)))), GifStatus::Ok);
  }
  const std::string path = Output("delays.gif");
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
  const Slurped slurped(path);
  ASSERT_TRUE(slurped.gif);
  ASSERT_EQ(slurped.gif->ImageCount, 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slurped.Control(i).DelayTime, cases[i].delayWritten);
    EXPECT_EQ(slurped.Control(i).DisposalMode, cases[i].disposalWritten);
  }
}

TEST(GifEncoder, PhotoLikeFramesKeepTheirLook) {
  // The source is a 400 by 250 photo-like image, made with seed 4.
  const QImage source = PhotoLikeFrame(400, 250, 4);
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(Screen(400, 250)), GifStatus::Ok);
  ASSERT_EQ(encoder.AddFrame(GifFrameInfo{}, BmpFileImage(source)), GifStatus::Ok);
  // The second frame is added through the overload that takes 0.0f, and its result is checked as
  // the plain frame.
  ASSERT_EQ(encoder.AddFrame(GifFrameInfo{}, 0.0f, BmpFileImage(source)), GifStatus::Ok);
  const std::string path = Output("photo-like.gif");
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
  QImageReader qt(QString::fromStdString(path));
  // Qt reads frames in file order, so the first is the dithered frame and the second is the plain
  // one.
  const double dithered = Psnr(qt.read(), source);
  const double plain = Psnr(qt.read(), source);
  // The PSNR thresholds are in decibels against the source, 34 for the dithered frame and 35 for
  // the plain one.
  EXPECT_GT(dithered, 34.0);
  EXPECT_GT(plain, 35.0);
}

TEST(GifEncoder, ManyFramesComeOutInOrder) {
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(Screen(3, 1)), GifStatus::Ok);
  for (int i = 0; i < 40; ++i) {
    GifFrameInfo frame;
    frame.delay = static_cast<std::uint32_t>(i * 10);
    ASSERT_EQ(encoder.AddFrame(frame, BmpFileImage(Solid(3, 1, qRgb(i * 6, 0, 0)))), GifStatus::Ok);
  }
  const std::string path = Output("order.gif");
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);
  const Slurped slurped(path);
  ASSERT_TRUE(slurped.gif);
  ASSERT_EQ(slurped.gif->ImageCount, 40);
  // A delay of i × 10 ms is stored as i hundredths, so frame order shows in the delays.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(slurped.Control(i).DelayTime, i) << i;
}

// A small animated skin: a moving photo-like background under a fixed opaque panel that holds
// texts in saturated colours, with one text straight on the background. Read back by Qt.
TEST(GifEncoder, ChosenColoursStayExactAndTheStillPanelStaysStill) {
  constexpr int kWidth = 480, kHeight = 300, kFrames = 5;
  // The first five colours are used for the texts on the panel, and the last for a text straight
  // on the background.
  const QRgb chosen[] = {qRgb(255, 0, 0), qRgb(128, 0, 255), qRgb(0, 128, 0), qRgb(0, 0, 128), qRgb(0, 0, 0),
                         qRgb(255, 0, 255)};
  // The panel covers x 40..339 and y 40..239, which is 300 × 200 = 60000 pixels.
  const QRect panel(40, 40, 300, 200);
  std::vector<QImage> composed;
  GifEncoder encoder;
  ASSERT_EQ(encoder.Create(Screen(kWidth, kHeight)), GifStatus::Ok);
  for (int n = 0; n < kFrames; ++n) {
    // The seed changes from frame to frame, so the background moves.
    QImage frame = PhotoLikeFrame(kWidth, kHeight, 3 + 5 * n);
    QPainter painter(&frame);
    QLinearGradient shade(panel.topLeft(), panel.bottomLeft());
    shade.setColorAt(0, QColor(70, 140, 230));
    shade.setColorAt(0.15, QColor(235, 242, 250));
    shade.setColorAt(1, QColor(250, 250, 252));
    painter.fillRect(panel, shade);
    painter.setRenderHint(QPainter::Antialiasing);
    // The portrait uses the same seed in every frame, so the panel looks the same in every frame.
    painter.drawImage(QPoint(60, 150), PhotoLikeMaterial(60, 60, 9));  // a portrait
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(13);
    for (int i = 0; i < 5; ++i) {
      font.setBold(i % 2 == 0);
      painter.setFont(font);
      painter.setPen(QColor(chosen[i]));
      // Row 3 draws a single character, and the other rows draw the longer text.
      painter.drawText(QPoint(150, 70 + 28 * i), QString::fromUtf8(i == 3 ? "男" : "星光下的旅人 24 O型"));
    }
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QColor(chosen[5]));
    // This text lies outside the panel, straight on the moving background.
    painter.drawText(QPoint(360, 270), QString::fromUtf8("杭州"));
    painter.end();
    composed.push_back(frame);
    GifFrameInfo info;
    // Each frame uses disposal 2, and each frame covers the whole screen.
    info.disposal = 2;
    ASSERT_EQ(encoder.AddFrame(info, BmpFileImage(frame)), GifStatus::Ok);
  }
  const std::string path = Output("still-panel.gif");
  ASSERT_EQ(encoder.SaveToFile(path), GifStatus::Ok);

  QImageReader qt(QString::fromStdString(path));
  std::vector<QImage> written;
  // The frames are converted to RGB32, so their pixels compare with the opaque composed ones.
  for (int n = 0; n < kFrames; ++n) written.push_back(qt.read().convertToFormat(QImage::Format_RGB32));
  ASSERT_FALSE(written.back().isNull());
  // Counts the panel pixels that were identical in every composed frame.
  long stillPixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      bool still = true;
      for (int n = 0; n < kFrames; ++n) {
        // Wherever a composed pixel is exactly one of the chosen colours, the written pixel must
        // be exactly that colour too.
        for (const QRgb colour : chosen) {
          if (composed[n].pixel(x, y) == colour) {
            ASSERT_EQ(written[n].pixel(x, y), colour) << "frame " << n << " at " << x << "," << y;
          }
        }
        // A pixel is still only if every composed frame matches frame 0 there.
        still = still && composed[n].pixel(x, y) == composed[0].pixel(x, y);
      }
      // Moving pixels and pixels outside the panel are not checked for stillness.
      if (!still || !panel.contains(x, y)) continue;
      ++stillPixels;
      // A still pixel must be written the same in every frame.
      for (int n = 1; n < kFrames; ++n) ASSERT_EQ(written[n].pixel(x, y), written[0].pixel(x, y)) << x << "," << y;
    }
  // Every panel pixel was still in the composition, so the count must be the full 60000.
  EXPECT_EQ(stillPixels, panel.width() * panel.height());
  // Every chosen colour is there to be kept, and the moving background keeps its look.
  for (const QRgb colour : chosen) {
    // Counts how many pixels of frame 0 have this exact chosen colour.
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) count += composed[0].pixel(x, y) == colour;
    // More than 10 pixels of each colour make the exact-colour check above meaningful.
    EXPECT_GT(count, 10) << std::hex << colour;
  }
  // This is the area right of the panel in the top half: x from 340, 140 wide and 150 high.
  const QRect background(panel.right() + 1, 0, kWidth - panel.right() - 1, kHeight / 2);
  // Each frame's moving background has to stay above 33 dB PSNR against its source.
  for (int n = 0; n < kFrames; ++n) EXPECT_GT(Psnr(written[n].copy(background), composed[n].copy(background)), 33.0) << n;
}

}  // namespace
