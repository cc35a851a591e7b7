#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdlib>

#include "composer/animated_skin.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gui/whole_files.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/live_objects.h"
#include "support/composition_test.h"
#include "support/file_bytes.h"
#include "support/file_size_cap.h"
#include "support/gif_bytes.h"
#include "support/skin_pixels.h"
#include "support/test_form.h"

namespace {

// Output frames come back through a palette of at most 256 colours.
constexpr int kPaletteTolerance = 24;

// What an independent reader (giflib itself) sees in a GIF held in memory.
struct GifFacts {
  int width = 0, height = 0, frames = 0, loopCount = -1;
  std::string comment;
  std::vector<int> delays, disposals;
};

GifFacts ReadWithGiflib(const ByteArray& bytes) {
  struct Reader {
    const ByteArray* bytes;
    size_t at = 0;
  } reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, [](GifFileType* g, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(g->UserData);
    int take = static_cast<int>(std::min<size_t>(static_cast<size_t>(n), r->bytes->size() - r->at));
    std::copy_n(r->bytes->data() + r->at, take, out);
    r->at += static_cast<size_t>(take);
    return take;
  }, &error);
  GifFacts facts;
  if (gif == nullptr) return facts;
  if (DGifSlurp(gif) == GIF_OK) {
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    facts.frames = gif->ImageCount;
    auto scan = [&](const ExtensionBlock* blocks, int count) {
      for (int i = 0; i < count; ++i) {
        const ExtensionBlock& b = blocks[i];
        if (b.Function == COMMENT_EXT_FUNC_CODE) facts.comment.append(reinterpret_cast<char*>(b.Bytes), b.ByteCount);
        if (b.Function == APPLICATION_EXT_FUNC_CODE && i + 1 < count && b.ByteCount == 11 &&
            std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0")
          facts.loopCount = blocks[i + 1].Bytes[1] | blocks[i + 1].Bytes[2] << 8;
      }
    };
    scan(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int i = 0; i < gif->ImageCount; ++i) {
      scan(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
      GraphicsControlBlock control;
      if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
        facts.delays.push_back(control.DelayTime);
        facts.disposals.push_back(control.DisposalMode);
      }
    }
  }
  DGifCloseFile(gif, &error);
  return facts;
}

std::vector<QImage> FramesWithQt(const ByteArray& bytes) {
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "gif");
  std::vector<QImage> frames;
  for (QImage frame; reader.read(&frame);) frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
  return frames;
}

// The scratch file goes into a cache folder of the test's own.
class AnimatedSkinTest : public CompositionTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cache_.isValid());
    setenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit().constData(), 1);
    CompositionTest::SetUp();
  }
  void TearDown() override {
    CompositionTest::TearDown();
    unsetenv("XDG_CACHE_HOME");
  }

  Text Material(const GifBytes& gif) {
    const QString path = cache_.path() + "/material.gif";
    gif.Save(path.toStdString());
    return QStringToAnsi(path);
  }
  Text ScratchFile() const { return QStringToAnsi(cache_.path() + "/marvoli/gif.gif"); }

  // Composes and returns the picture that the composition set.
  ByteArray Compose() {
    ComposeAnimatedSkin();
    EXPECT_EQ(form_.pictures.size(), 1u);
    ByteArray picture = form_.pictures.empty() ? ByteArray() : form_.pictures.back();
    form_.pictures.clear();
    return picture;
  }

  QTemporaryDir cache_;
};

// n solid frames of a small source, each with its own delay.
GifBytes Source(int frames, int loop) {
  GifBytes gif;
  gif.Header(40, 30, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}).Loop(loop).Comment("source");
  for (int i = 0; i < frames; ++i)
    gif.Control(5 + i, 1).Frame(0, 0, 40, 30, std::vector<std::uint8_t>(40 * 30, static_cast<std::uint8_t>(i % 4)));
  gif.End();
  return gif;
}

TEST_F(AnimatedSkinTest, EverySourceFrameGivesOneSkinFrameWithTheSourcesTiming) {
  for (int n : {1, 3, 40}) {
    SCOPED_TRACE(n);
    form_.texts[EditBox::编辑框15] = Material(Source(n, 7));
    const ByteArray picture = Compose();
    EXPECT_EQ(picture, FileBytes(ScratchFile()));

    const GifFacts facts = ReadWithGiflib(picture);
    EXPECT_EQ(facts.width, 1600);
    EXPECT_EQ(facts.height, 1000);
    EXPECT_EQ(facts.frames, n);
    EXPECT_EQ(facts.loopCount, 7);
    EXPECT_EQ(facts.comment, "Varnik");
    ASSERT_EQ(facts.delays.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(facts.delays[static_cast<size_t>(i)], 5 + i);
      EXPECT_EQ(facts.disposals[static_cast<size_t>(i)], DISPOSE_BACKGROUND);
    }

    // Each frame is its source frame stretched over the canvas, under the overlay.
    const std::vector<QImage> frames = FramesWithQt(picture);
    ASSERT_EQ(frames.size(), static_cast<size_t>(n));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(frames[static_cast<size_t>(i)].size(), QSize(1600, 1000));
      for (QPoint p : {QPoint(2, 2), QPoint(1597, 997)})
        EXPECT_TRUE(Near(frames[static_cast<size_t>(i)].pixel(p), colours[i % 4], kPaletteTolerance)) << i;
      EXPECT_TRUE(Near(frames[static_cast<size_t>(i)].pixel(400, 350), Overlay().pixelColor(400, 350),
                       kPaletteTolerance));
    }
  }
}

// No frame, or more than the limit: nothing is saved, and the picture is set to no bytes, never
// to the animation an earlier composition left in the scratch file.
TEST_F(AnimatedSkinTest, ASourceWithoutFramesOrPastTheLimitGivesNoPicture) {
  form_.texts[EditBox::编辑框15] = Material(Source(1, 0));
  ASSERT_EQ(ComposeAnimatedSkin(), GifStatus::Ok);
  const ByteArray earlier = FileBytes(ScratchFile());
  form_.pictures.clear();

  GifBytes tooMany;
  tooMany.Header(1, 1, {0xFF0000, 0x00FF00});
  for (int i = 0; i <= kMaxAnimationFrames; ++i) tooMany.Frame(0, 0, 1, 1, {1});
  tooMany.End();
  for (const Text& material : {Text("/nonexistent/material.gif"), Text(), Material(GifBytes().Raw({'n', 'o'})),
                               Material(tooMany)}) {
    form_.texts[EditBox::编辑框15] = material;
    form_.textReads = 0;
    EXPECT_EQ(ComposeAnimatedSkin(), GifStatus::NoFrames);
    ASSERT_EQ(form_.pictures.size(), 1u);
    EXPECT_TRUE(form_.pictures[0].empty());
    form_.pictures.clear();
    EXPECT_EQ(form_.textReads, 1) << "only the material path is read when there is no pass";
    EXPECT_EQ(FileBytes(ScratchFile()), earlier);
  }
}

TEST_F(AnimatedSkinTest, TransparentSourcePixelsShowThePreviousSkinFrame) {
  // Frame 1: red on the left, transparent on the right, then cleared; frame 2: blue on the
  // right, transparent on the left. The canvas is never cleared, so frame 1's right half shows
  // the new bitmap's black, and frame 2's left half shows frame 1's red.
  std::vector<std::uint8_t> left(40 * 30), right(40 * 30);
  for (int i = 0; i < 40 * 30; ++i) {
    left[static_cast<size_t>(i)] = i % 40 < 20 ? 0 : 3;
    right[static_cast<size_t>(i)] = i % 40 < 20 ? 3 : 2;
  }
  GifBytes gif;
  gif.Header(40, 30, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456})
      .Control(10, 2, 3).Frame(0, 0, 40, 30, left)
      .Control(10, 2, 3).Frame(0, 0, 40, 30, right).End();
  form_.texts[EditBox::编辑框15] = Material(gif);
  const std::vector<QImage> frames = FramesWithQt(Compose());
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(Near(frames[0].pixel(2, 2), Qt::red, kPaletteTolerance));
  EXPECT_TRUE(Near(frames[0].pixel(1597, 2), Qt::black, kPaletteTolerance));
  EXPECT_TRUE(Near(frames[1].pixel(2, 2), Qt::red, kPaletteTolerance));
  EXPECT_TRUE(Near(frames[1].pixel(1597, 2), Qt::blue, kPaletteTolerance));
}

TEST_F(AnimatedSkinTest, EveryPassReadsTheFormAgainAndDrawsItsLayers) {
  form_.texts[EditBox::编辑框15] = Material(Source(3, 0));
  form_.texts[EditBox::编辑框2] = "8888";
  form_.colours[ColourPicker::颜色选择器1] = 0x000000FF;
  const std::vector<QImage> frames = FramesWithQt(Compose());
  ASSERT_EQ(frames.size(), 3u);
  // The material path once, then per pass the avatar path and the thirteen texts.
  EXPECT_EQ(form_.textReads, 1 + 3 * 14);
  EXPECT_EQ(form_.colourReads, 3 * 13);
  for (const QImage& frame : frames) {
    // No avatar: the overlay's avatar box shows; the nickname is red.
    EXPECT_TRUE(Near(frame.pixel(431, 412), Overlay().pixelColor(431, 412), kPaletteTolerance));
    int red = 0;
    for (int y = 382; y < 400; ++y)
      for (int x = 510; x < 560; ++x) red += Near(frame.pixel(x, y), Qt::red, 60);
    EXPECT_GT(red, 10);
  }
}

TEST_F(AnimatedSkinTest, AFailedSaveLeavesNoPictureRatherThanAnOlderOne) {
  form_.texts[EditBox::编辑框15] = Material(Source(2, 0));
  ASSERT_FALSE(Compose().empty());
  ASSERT_TRUE(FileExists(ScratchFile()));
  form_.pictures.clear();

  // Files may not grow past a few bytes now, so the encoder cannot replace the scratch file:
  // the earlier animation is still there, and must not be handed back.
  {
    FileSizeCap cap(16);
    EXPECT_EQ(ComposeAnimatedSkin(), GifStatus::WriteFailed);
  }
  ASSERT_EQ(form_.pictures.size(), 1u);
  EXPECT_TRUE(form_.pictures[0].empty());
}

}  // namespace
