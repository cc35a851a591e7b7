/*
 * Checks ComposeStaticSkin through the CompositionTest fixture, which supplies the form_ texts,
 * colours and pictures and the Overlay image. Each test fills form_ and composes. Compose then
 * decodes the one picture the composition appended and expects 1600 x 1000. Pixels are probed to
 * show the material is stretched over the canvas, the overlay covers it, the portrait fills its
 * box and each profile text is drawn in its own colour and place. Missing inputs are left out, not
 * treated as failures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "composer/skin_layers.h"
#include "composer/static_skin.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/imaging/image_loading.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/live_objects.h"
#include "support/composition_test.h"
#include "support/skin_pixels.h"
#include "support/test_form.h"

namespace {

// True where the overlay is fully clear, so the material alone decides the skin's colour there.
bool OverlayTransparentAt(int x, int y) { return qAlpha(Overlay().pixel(x, y)) == 0; }

// Writes a picture file into the test's scratch folder and returns its path as a text.
Text WritePicture(const QImage& image, const QString& name, const char* format) {
  // mkpath makes the output folder if it is missing. Quality 95 applies only to lossy formats.
  QDir().mkpath(MARVOLI_TEST_OUTPUT);
  QString path = QString(MARVOLI_TEST_OUTPUT) + "/" + name;
  EXPECT_TRUE(image.save(path, format, 95));
  return QStringToAnsi(path);
}

// The right and bottom parts use width - width / 2 and height - height / 2, so odd sizes are
// covered fully. With width 1 the left halves are 0 wide and the right ones take the single
// column.
QImage Quadrants(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height / 2, QColor(220, 30, 30));
  painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(30, 200, 30));
  painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(30, 30, 220));
  painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(230, 230, 40));
  return image;
}


class StaticSkinTest : public CompositionTest {
 protected:
  // Composes and decodes the one picture the composition set.
  QImage Compose() {
    // The count is taken before composing, so exactly one new picture must be added.
    std::size_t count = form_.pictures.size();
    ComposeStaticSkin();
    EXPECT_EQ(form_.pictures.size(), count + 1);
    const ByteArray& bytes = form_.pictures.back();
    QImage image = DecodeImage(bytes.data(), bytes.size());
    EXPECT_EQ(image.size(), QSize(1600, 1000));
    return image;
  }

};

// Points where the overlay is clear, on either side of the canvas's vertical and horizontal
// middles, so that they show where the material's quadrant borders were stretched to.
struct Probe {
  int x, y;
  QColor colour;
};

TEST_F(StaticSkinTest, MaterialOfAnySizeIsStretchedOverTheWholeCanvas) {
  // Sizes cover a smaller landscape source, a square one and an extreme 1 x 10000 strip.
  for (QSize size : {QSize(800, 600), QSize(1000, 1000), QSize(1, 10000)}) {
    SCOPED_TRACE(size.width());
    form_.texts[kMaterialPathBox] = WritePicture(Quadrants(size.width(), size.height()), "quadrants.jpg", "JPG");
    QImage skin = Compose();
    // With one column only the right-hand colours exist, so the probes would not apply.
    if (size.width() < 2) continue;  // one column: only that it composes
    // Stretching to the whole canvas puts the quadrant borders at x 800 and y 500 whatever the
    // source size. For example, 800 x 600 scales x by 2, moving its border at 400 to 800. Each
    // pair probes 20 px on either side of a border.
    const Probe probes[] = {
        {2, 2, QColor(220, 30, 30)},        {1597, 2, QColor(30, 200, 30)},
        {2, 997, QColor(30, 30, 220)},      {1597, 997, QColor(230, 230, 40)},
        {780, 20, QColor(220, 30, 30)},     {820, 20, QColor(30, 200, 30)},
        {20, 480, QColor(220, 30, 30)},     {20, 520, QColor(30, 30, 220)},
        {780, 980, QColor(30, 30, 220)},    {820, 980, QColor(230, 230, 40)},
    };
    for (const Probe& p : probes) {
      // An opaque overlay pixel would hide the material and make the probe meaningless, so that
      // stops the test.
      ASSERT_TRUE(OverlayTransparentAt(p.x, p.y)) << p.x << "," << p.y;
      EXPECT_TRUE(Near(skin.pixel(p.x, p.y), p.colour)) << p.x << "," << p.y;
    }
  }
}

TEST_F(StaticSkinTest, LayersCoverTheOnesBelow) {
  form_.texts[kMaterialPathBox] = WritePicture(Quadrants(800, 600), "material.png", "PNG");
  QImage portrait(200, 300, QImage::Format_RGB32);
  portrait.fill(QColor(255, 0, 255));
  QPainter(&portrait).fillRect(0, 150, 200, 150, QColor(0, 255, 255));
  form_.texts[kPortraitPathBox] = WritePicture(portrait, "portrait.png", "PNG");
  QImage skin = Compose();

  // The overlay's opaque pixels hide the material.
  int opaque = 0;
  // Sampling every 7th pixel keeps the scan short. The portrait box 381..481 x 362..462 is left
  // out, because the portrait is drawn over the overlay there.
  for (int y = 0; y < 1000; y += 7)
    for (int x = 0; x < 1600; x += 7)
      if (qAlpha(Overlay().pixel(x, y)) == 255 && !(x >= 381 && x <= 481 && y >= 362 && y <= 462)) {
        ++opaque;
        ASSERT_TRUE(Near(skin.pixel(x, y), Overlay().pixelColor(x, y), 2)) << x << "," << y;
      }
  // Over 1000 samples, so the check cannot pass with nothing to compare.
  EXPECT_GT(opaque, 1000);

  // The 200x300 portrait is squeezed into 381,362..481,462: its halves meet at y 412.
  EXPECT_TRUE(Near(skin.pixel(431, 364), QColor(255, 0, 255)));
  EXPECT_TRUE(Near(skin.pixel(383, 408), QColor(255, 0, 255)));
  EXPECT_TRUE(Near(skin.pixel(479, 416), QColor(0, 255, 255)));
  EXPECT_TRUE(Near(skin.pixel(431, 461), QColor(0, 255, 255)));
  // Two pixels outside each side of the box must not look like either portrait colour, even with a
  // tolerance of 40.
  for (QPoint outside : {QPoint(379, 400), QPoint(483, 400), QPoint(431, 360), QPoint(431, 464)})
    EXPECT_FALSE(Near(skin.pixel(outside), QColor(255, 0, 255), 40) ||
                 Near(skin.pixel(outside), QColor(0, 255, 255), 40))
        << outside.x() << "," << outside.y();
}

// The bounding box of the pixels of one colour inside a region.
QRect InkOf(const QImage& image, QRect region, QColor colour) {
  // Unions 1 x 1 rectangles of matching pixels. It stays an empty QRect when no pixel matches.
  QRect ink;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (Near(image.pixel(x, y), colour, 8)) ink |= QRect(x, y, 1, 1);
  return ink;
}

// Pickers 1..13 get blue i * 19 (19..247), green i * 7 and red 0xF0, so no two pickers share a
// colour.
TEST_F(StaticSkinTest, EachTextIsDrawnInItsOwnColourAtItsOwnPlace) {
  // A distinct colour for every picker, 0x00BBGGRR.
  for (int i = 1; i <= 13; ++i)
    form_.colours[static_cast<ColourPicker>(i)] = static_cast<ColourValue>((i * 19) << 16 | (i * 7) << 8 | 0xF0);
  for (const ProfileField& field : kProfileFields) form_.texts[field.box] = "8888";
  QImage skin = Compose();
  // accountHeight takes the ink height of the field drawn at 11; smallestOtherHeight keeps the
  // least height among the other fields.
  int accountHeight = 0, smallestOtherHeight = 1000;
  for (const ProfileField& field : kProfileFields) {
    ColourValue v = form_.colours[field.picker];
    // Unpacks 0x00BBGGRR: red is the low byte.
    QColor colour(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    // Packs x and y into one number to name the field in failures.
    SCOPED_TRACE(field.x * 10000 + field.y);
    // The search region starts 10 px above and left of the field's point, so ink drawn too early
    // would be caught.
    QRect ink = InkOf(skin, QRect(field.x - 10, field.y - 10, 80, 40), colour);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), field.x);
    EXPECT_GE(ink.top(), field.y);
    // The text must fit within its em size plus 4 px below its point.
    EXPECT_LE(ink.bottom(), field.y + static_cast<int>(field.emSize) + 4);
    (field.emSize == 11.0f ? accountHeight : smallestOtherHeight) =
        field.emSize == 11.0f ? ink.height() : std::min(smallestOtherHeight, ink.height());
  }
  EXPECT_LT(accountHeight, smallestOtherHeight) << "the account number is not drawn in 11 px";
}

TEST_F(StaticSkinTest, RedPickerGivesOpaqueRedInkAndLongTextsRunOn) {
  // 0x000000FF is pure red in 0x00BBGGRR.
  form_.colours[ColourPicker::颜色选择器3] = 0x000000FF;
  // 120 wide letters are far wider than the space left, so the signature must run on to the canvas
  // edge.
  form_.texts[EditBox::编辑框4] = std::string(120, 'W');
  QImage skin = Compose();
  // The region runs from x 560 to 1599, the last column of the canvas.
  QRect ink = InkOf(skin, QRect(560, 430, 1040, 30), QColor(255, 0, 0));
  EXPECT_GE(ink.right(), 1590) << "the signature is cut before the canvas edge";
  bool pureRed = false;
  // At least one pixel must be exactly the brush colour, not only blended edge pixels.
  for (int x = ink.left(); x <= ink.right() && !pureRed; ++x)
    for (int y = ink.top(); y <= ink.bottom(); ++y)
      if (skin.pixel(x, y) == qRgb(255, 0, 0)) pureRed = true;
  EXPECT_TRUE(pureRed);
}

TEST_F(StaticSkinTest, MissingElementsAreLeftOut) {
  // The missing material file and the empty portrait path are skipped, not reported as errors.
  form_.texts[kMaterialPathBox] = "/nonexistent/material.jpg";
  form_.texts[kPortraitPathBox] = "";
  form_.texts[EditBox::编辑框2] = "";
  form_.texts[EditBox::编辑框3] = "8888";
  form_.colours[ColourPicker::颜色选择器2] = 0x000000FF;
  form_.colours[ColourPicker::颜色选择器1] = 0x000000FF;
  QImage skin = Compose();
  // No material: the new bitmap's black shows where the overlay is clear.
  EXPECT_EQ(skin.pixel(2, 2), qRgb(0, 0, 0));
  // No avatar: the overlay's avatar box shows.
  EXPECT_TRUE(Near(skin.pixel(431, 412), Overlay().pixelColor(431, 412), 2));
  // An empty nickname draws nothing; the remark is drawn.
  EXPECT_TRUE(InkOf(skin, QRect(505, 375, 300, 25), QColor(255, 0, 0)).isEmpty());
  EXPECT_FALSE(InkOf(skin, QRect(565, 402, 300, 25), QColor(255, 0, 0)).isEmpty());
}

// Run by its own test entry with a font configuration that has no fonts at all.
TEST_F(StaticSkinTest, WithoutTheTextFontNoTextIsDrawn) {
  // Runs only when the environment says no fonts are installed. Otherwise it is skipped.
  if (qEnvironmentVariableIsEmpty("MARVOLI_EXPECT_NO_FONTS")) GTEST_SKIP() << "fonts are installed";
  form_.texts[kMaterialPathBox] = WritePicture(Quadrants(800, 600), "material-nofont.png", "PNG");
  for (const ProfileField& field : kProfileFields) {
    form_.texts[field.box] = "8888";
    form_.colours[field.picker] = 0x000000FF;
  }
  QImage skin = Compose();
  for (const ProfileField& field : kProfileFields)
    EXPECT_TRUE(InkOf(skin, QRect(field.x, field.y, 60, 20), QColor(255, 0, 0)).isEmpty());
  // The material and the overlay are still composed when the text cannot be drawn.
  EXPECT_TRUE(Near(skin.pixel(2, 2), QColor(220, 30, 30)));            // the material
  EXPECT_TRUE(Near(skin.pixel(400, 350), Overlay().pixelColor(400, 350), 2));  // the overlay
}

// Each composition adds its own picture. The two differ because the nickname changed between them.
TEST_F(StaticSkinTest, EveryCompositionReplacesThePicture) {
  form_.texts[EditBox::编辑框2] = "A";
  Compose();
  form_.texts[EditBox::编辑框2] = "B";
  Compose();
  ASSERT_EQ(form_.pictures.size(), 2u);
  EXPECT_NE(form_.pictures[0], form_.pictures[1]);
}

// Writes a full sample skin for a person to inspect. The colour 0x003020E0 is mostly red.
TEST_F(StaticSkinTest, WritesASampleSkinToLookAt) {
  form_.texts[kMaterialPathBox] = QStringToAnsi(QString(MARVOLI_FIXTURES) + "/material.jpg");
  form_.texts[kPortraitPathBox] = QStringToAnsi(QString(MARVOLI_FIXTURES) + "/portrait.jpg");
  form_.FillSampleTexts();
  form_.colours[ColourPicker::颜色选择器1] = 0x003020E0;
  QImage skin = Compose();
  EXPECT_TRUE(skin.save(QString(MARVOLI_TEST_OUTPUT) + "/static_skin_sample.png"));
}

}  // namespace
