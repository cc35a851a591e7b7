/*
 * Tests the GUI controls and helpers in controls.h and app.h through the support helpers.
 * CommitText and TypeKeys feed text as input would, and InteractionRecorder scripts the answers of
 * the colour and file dialogs while recording what each was opened with. The edit box limits what
 * the user adds by the byte length of its text in the code page, never cutting a character. Its
 * own SetText is not limited. Drawing checks grab a parent painted green by MakeGreen, so any
 * pixel a control leaves unpainted reads as green.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>

#include "platform/gui/app.h"
#include "platform/gui/controls.h"
#include "support/encoded_image.h"
#include "support/interaction_recorder.h"
#include "support/widget_input.h"

namespace {

// A parent filled with pure green, so that whatever a control leaves unpainted shows as green.
void MakeGreen(QWidget& parent) {
  // Without auto-fill, the widget does not paint its Window colour itself, so the grabbed
  // background would not reliably be green.
  parent.setAutoFillBackground(true);
  QPalette green = parent.palette();
  green.setColor(QPalette::Window, QColor(0, 255, 0));
  parent.setPalette(green);
}

TEST(ProgramLook, UsesTheSimplifiedChineseUiFont) {
  // The application font is saved and restored, so later tests keep their font whatever
  // ApplyProgramLook sets.
  const QFont before = QApplication::font();
  ApplyProgramLook();
  const QFontInfo info(QApplication::font());
  QApplication::setFont(before);
  // QFontInfo reports the font actually matched, so this fails when the family is not installed,
  // not only when another family is asked for.
  EXPECT_EQ(info.family(), QStringLiteral("Noto Sans CJK SC"));
  EXPECT_EQ(info.pixelSize(), 12);
}

// ---- edit box ----------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  int maxBytes;
  const char* committed;  // UTF-8
  const char* expected;   // what the box then holds
};

class EditBoxLimit : public ::testing::TestWithParam<LimitCase> {};

// The second check counts bytes of ReadText, the code-page form, not the QString's characters.
TEST_P(EditBoxLimit, KeepsOnlyWholeCharactersThatFit) {
  GuiEditBox box;
  box.SetMaxBytes(GetParam().maxBytes);
  CommitText(box, QString::fromUtf8(GetParam().committed));
  EXPECT_EQ(box.text(), QString::fromUtf8(GetParam().expected));
  EXPECT_LE(box.ReadText().size(), static_cast<std::size_t>(GetParam().maxBytes));
}

// Worked cases: two Chinese characters take 2+2=4 bytes of 5, and a third would need 6. For
// "a一二b", 1+2+2=5 fills the limit exactly, so b is dropped. With a limit of 1, a two-byte
// character does not fit at all. The last lambda names each instance by its name field.
INSTANTIATE_TEST_SUITE_P(
    Bytes, EditBoxLimit,
    ::testing::Values(
        LimitCase{"AsciiCutAtTheLimit", 5, "abcdefgh", "abcde"},
        LimitCase{"ChineseIsTwoBytes", 5, "一二三", "一二"},  // the third would need bytes 5 and 6
        LimitCase{"MixedFillsExactly", 5, "a一二b", "a一二"},
        // U+1F600 takes four bytes in GB18030; a surrogate pair is never split.
        LimitCase{"FourByteCharacter", 5, "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
        LimitCase{"FourByteCharacterDoesNotFit", 4, "a\xF0\x9F\x98\x80", "a"},
        LimitCase{"NothingFits", 1, "\xE4\xB8\x80", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule holds across separate inputs: after 4 bytes, "三" would reach 6 of 5 and is refused
// whole. Then x brings the total to 5, and y would make 6.
TEST(EditBox, RefusesACharacterThatWouldNotFitWholeWhenTypedAfterOthers) {
  GuiEditBox box;
  box.SetMaxBytes(5);
  CommitText(box, QString::fromUtf8("一二"));  // 4 bytes
  CommitText(box, QString::fromUtf8("三"));    // would make 6
  EXPECT_EQ(box.text(), QString::fromUtf8("一二"));
  TypeKeys(box, QStringLiteral("xy"));  // x fits, y does not
  EXPECT_EQ(box.text(), QString::fromUtf8("一二x"));
}

// The limit is 6 and "abcd" uses 4, so inserting at position 2 leaves room for one two-byte
// character. The cursor then sits after it, at 2+1=3.
TEST(EditBox, InsertionInTheMiddleKeepsTheTextAfterTheCursor) {
  GuiEditBox box;
  box.SetMaxBytes(6);
  TypeKeys(box, QStringLiteral("abcd"));
  box.setCursorPosition(2);
  CommitText(box, QString::fromUtf8("一二"));
  EXPECT_EQ(box.text(), QString::fromUtf8("ab一cd"));
  EXPECT_EQ(box.cursorPosition(), 3);
}

// Sixteen digits are cut to the 12 bytes allowed.
TEST(EditBox, PastedTextIsCutToWhatFits) {
  GuiEditBox box;
  box.SetMaxBytes(12);
  QGuiApplication::clipboard()->setText(QStringLiteral("1234567890123456"));
  box.paste();
  EXPECT_EQ(box.ReadText(), "123456789012");
  // Replacing a selection: the selected text makes room.
  box.setSelection(0, 4);
  // Replacing the selected "1234" leaves 8 bytes, so 4 are free for two of the three two-byte
  // characters: 4+8=12.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("一二三"));
  box.paste();
  EXPECT_EQ(box.text(), QString::fromUtf8("一二56789012"));
}

TEST(EditBox, TextIsReadAndWrittenInTheAnsiCodePage) {
  GuiEditBox box;
  box.SetMaxBytes(4);
  const Text longer = Ansi("黑体黑体黑体");
  // SetText bypasses the limit, so the box holds 12 bytes under a limit of 4.
  box.SetText(longer);  // the program's own texts are not limited
  EXPECT_EQ(box.ReadText(), longer);
  EXPECT_EQ(box.ReadText(), "\xBA\xDA\xCC\xE5\xBA\xDA\xCC\xE5\xBA\xDA\xCC\xE5");
  // Typing into a box already over its limit adds nothing, and it does not cut what is there.
  TypeKeys(box, QStringLiteral("x"));  // still too long: the user adds nothing
  EXPECT_EQ(box.ReadText(), longer);
  box.SetText({});
  EXPECT_EQ(box.ReadText(), "");
}

// With no SetMaxBytes call, all 300 characters are kept.
TEST(EditBox, WithoutAMaximumTakesLongText) {
  GuiEditBox box;
  const QString text(300, QChar(u'\u4E00'));
  CommitText(box, text);
  EXPECT_EQ(box.text(), text);
}

// ---- transparent label -------------------------------------------------------------------

// Rows of the picture that hold a pixel of the given colour.
std::vector<bool> RowsWithColour(const QImage& image, QRgb colour) {
  // One flag per row, set when any pixel in that row matches the colour exactly.
  std::vector<bool> rows(static_cast<std::size_t>(image.height()), false);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) rows[static_cast<std::size_t>(y)] = true;
  return rows;
}

TEST(TransparentLabel, BreaksLinesAtCarriageReturnLineFeedAndDrawsNoBackground) {
  QWidget parent;
  parent.resize(200, 80);
  MakeGreen(parent);
  GuiTransparentLabel label;
  PlaceControl(label, parent, 0, 0, 200, 80);
  // Each \r\n becomes a single \n, so the two pairs in a row leave an empty middle line.
  label.SetText(QStringLiteral("\u9ED1\u9ED1\r\n\r\n\u9ED1\u9ED1"));
  SetTextColour(label, QColor(0, 0, 255));
  EXPECT_EQ(label.text(), QStringLiteral("\u9ED1\u9ED1\n\n\u9ED1\u9ED1"));

  // Converting to RGB32 makes each pixel comparable with qRgb values, which carry full alpha.
  const QImage image = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Line n is taken to span rows n*step up to (n+1)*step, so each line's ink is searched in its
  // own band.
  const int step = label.LineStep();
  const std::vector<bool> ink = RowsWithColour(image, qRgb(0, 0, 255));
  auto inkIn = [&](int line) {
    for (int y = line * step; y < (line + 1) * step && y < image.height(); ++y)
      if (ink[static_cast<std::size_t>(y)]) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(0));
  EXPECT_FALSE(inkIn(1));  // the empty middle line
  EXPECT_TRUE(inkIn(2));
  // The bottom-right corner lies far from the text. Green there shows that the label painted no
  // background of its own.
  EXPECT_EQ(image.pixel(199, 79), qRgb(0, 255, 0));  // the parent shows through
}

// ---- colour picker -----------------------------------------------------------------------

TEST(ColourPicker, StartsBlackAndYieldsRedInTheLowestByte) {
  GuiColourPicker picker;
  // A fixed size gives the grab pixels to sample; (24,12) is near the centre of 48x25.
  picker.resize(48, 25);
  EXPECT_EQ(picker.Colour(), 0u);
  // Colour values hold red in the lowest byte, so 0x000000FF is pure red.
  picker.SetColour(0x000000FF);
  EXPECT_EQ(ToQColor(picker.Colour()), QColor(255, 0, 0));
  const QImage image = picker.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(24, 12)), QColor(255, 0, 0));
  // Worked: red 0x12, green 0x34 and blue 0x56 pack as 0x00563412, blue in the third byte.
  EXPECT_EQ(ToColourValue(QColor(0x12, 0x34, 0x56)), 0x00563412u);
  EXPECT_EQ(ToQColor(0xFF563412), QColor(0x12, 0x34, 0x56));  // the top byte plays no part
}

TEST(ColourPicker, AClickOpensTheColourDialogAtItsColour) {
  InteractionRecorder recorder;
  // The first click's dialog answers 0x00804020. The second answer, nullopt, stands for a
  // cancelled dialog.
  recorder.colourAnswers = {0x00804020, std::nullopt};
  GuiColourPicker picker;
  picker.SetColour(0x00000011);
  picker.click();
  EXPECT_EQ(picker.Colour(), 0x00804020u);
  picker.click();  // cancelled: the colour stays
  EXPECT_EQ(picker.Colour(), 0x00804020u);
  // Each request records the colour the dialog opened with: first the one set, then the one chosen
  // on the first click.
  EXPECT_EQ(recorder.colourRequests, (std::vector<ColourValue>{0x00000011, 0x00804020}));
}

// ---- picture box -------------------------------------------------------------------------

QImage Filled(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Picture returns the stored bytes even when they cannot be decoded; ShownImage is the decoded
// picture, or null.
TEST(PictureBox, KeepsExactlyTheBytesLastSet) {
  GuiPictureBox box;
  EXPECT_TRUE(box.Picture().empty());
  const ByteArray png = Encode(Filled(4, 4, Qt::red), "PNG");
  box.SetPicture(png);
  EXPECT_EQ(box.Picture(), png);
  EXPECT_FALSE(box.ShownImage().isNull());
  // These bytes start like a GIF but are far too short to decode.
  const ByteArray notAPicture = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2};
  box.SetPicture(notAPicture);  // kept as given, shown as nothing
  EXPECT_EQ(box.Picture(), notAPicture);
  EXPECT_TRUE(box.ShownImage().isNull());
  box.SetPicture({});
  EXPECT_TRUE(box.Picture().empty());
}

// Worked: 1600x1000 scaled into 492x437 gives a factor of 492/1600=0.3075 and a height of 307.5.
// Centred, it spans rows about 64.75 to 372.25, so rows 80 and 355 are red while rows 40 and 400
// stay green.
TEST(PictureBox, FitsThePictureIntoItsAreaKeepingTheAspectRatio) {
  QWidget parent;
  MakeGreen(parent);
  GuiPictureBox box;
  PlaceControl(box, parent, 0, 0, 492, 437);
  parent.resize(492, 437);
  box.SetPicture(Encode(Filled(1600, 1000, Qt::red), "PNG"));  // shown 492x307.5, centred
  const QImage image = parent.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(246, 218)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(2, 80)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(489, 355)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(246, 40)), QColor(0, 255, 0));  // above the picture
  EXPECT_EQ(QColor(image.pixel(246, 400)), QColor(0, 255, 0));  // below it
}

// A 1x1 GIF of two frames, red then blue, each shown for 0.02 seconds, looping.
ByteArray TwoFrameGif() {
  ByteArray gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                   255, 0, 0, 0, 0, 255,  // global colour table: red, blue
                   0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  for (std::uint8_t index : {0, 1}) {
    const ByteArray frame = {0x21, 0xF9, 4, 0, 2, 0, 0, 0,  // graphic control: 2/100 s
                             0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                             2, 2, static_cast<std::uint8_t>(index == 0 ? 0x44 : 0x4C), 0x01, 0};
    gif.insert(gif.end(), frame.begin(), frame.end());
  }
  gif.push_back(0x3B);
  return gif;
}

TEST(PictureBox, PlaysTheFramesOfAGif) {
  GuiPictureBox box;
  box.resize(10, 10);
  const ByteArray gif = TwoFrameGif();
  box.SetPicture(gif);
  EXPECT_EQ(box.Picture(), gif);
  ASSERT_FALSE(box.ShownImage().isNull());
  EXPECT_EQ(QColor(box.ShownImage().pixel(0, 0)), QColor(Qt::red));
  // Wait (with a generous bound) until the second frame comes up.
  QElapsedTimer waited;
  waited.start();
  // Events are processed in slices of up to 20 ms so the frame timer can fire. The 10-second bound
  // ends the wait if the frame never changes, against a frame delay of 0.02 s.
  while (QColor(box.ShownImage().pixel(0, 0)) != QColor(Qt::blue) && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(QColor(box.ShownImage().pixel(0, 0)), QColor(Qt::blue));
}

// ---- open-file dialog --------------------------------------------------------------------

TEST(OpenFileDialog, FilterTakesQtsForm) {
  // Each "description|pattern" pair becomes "description (pattern)", and pairs are joined by ";;".
  // The third case shows two pairs.
  EXPECT_EQ(QtFileFilter(Ansi("JPG图片（*.jpg）|*.jpg")), QString::fromUtf8("JPG图片（*.jpg） (*.jpg)"));
  EXPECT_EQ(QtFileFilter(Ansi("GIF图片(*.gif)|*.gif")), QString::fromUtf8("GIF图片(*.gif) (*.gif)"));
  EXPECT_EQ(QtFileFilter("Pictures|*.png;*.jpg|All|*"), QStringLiteral("Pictures (*.png;*.jpg);;All (*)"));
}

TEST(OpenFileDialog, KeepsItsFileNameBetweenOpeningsAndOnCancel) {
  InteractionRecorder recorder;
  // The second answer, nullopt, makes the second Open a cancel: it returns false and leaves
  // FileName as before.
  recorder.fileAnswers = {Ansi("/tmp/一.jpg"), std::nullopt};
  GuiOpenFileDialog dialog(Ansi("JPG图片（*.jpg）|*.jpg"));
  EXPECT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.FileName(), Ansi("/tmp/一.jpg"));
  EXPECT_FALSE(dialog.Open());
  EXPECT_EQ(dialog.FileName(), Ansi("/tmp/一.jpg"));
  ASSERT_EQ(recorder.fileRequests.size(), 2u);
  EXPECT_EQ(recorder.fileRequests[0].filter, Ansi("JPG图片（*.jpg）|*.jpg"));
  EXPECT_EQ(recorder.fileRequests[0].fileName, "");
  // The second dialog opens at the name chosen the first time.
  EXPECT_EQ(recorder.fileRequests[1].fileName, Ansi("/tmp/一.jpg"));  // shown again
}

}  // namespace
