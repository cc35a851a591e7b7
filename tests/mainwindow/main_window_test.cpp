/*
 * Checks MainWindow: its start state, the placement and focus of its controls, switching between
 * static and animated mode, byte limits on the edit boxes, the file choosers, the profile-form
 * interface and closing. The recorder captures file-dialog requests and answers them from
 * fileAnswers. Box and Picker reach the 15 edit boxes and 13 colour pickers by their 1-based
 * numbers. FillProfile and ExpectProfileKept set and check the same values, so one can be compared
 * with the other.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include "mainwindow/main_window.h"
#include "mainwindow/startup.h"
#include "platform/gui/app.h"
#include "platform/win32/live_objects.h"
#include "support/interaction_recorder.h"
#include "support/widget_input.h"

namespace {

const Text kJpgFilter = Ansi("JPG图片（*.jpg）|*.jpg");
const Text kGifFilter = Ansi("GIF图片(*.gif)|*.gif");

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ApplyProgramLook(); }

  // Fills the profile form: every profile text, every colour and the picture.
  void FillProfile() {
    // Boxes 2..14 hold profile texts such as "t2". The colours 0x010203 * i reach at most 0x0D1A27
    // for i = 13, so the top byte stays clear.
    for (int i = 2; i <= 14; ++i) Box(i).SetText("t" + std::to_string(i));
    for (int i = 1; i <= 13; ++i) Picker(i).SetColour(0x010203u * static_cast<ColourValue>(i));
    window.SetPicture(picture);
    // The path boxes, 1 and 15, are filled separately, because a mode switch empties them.
    window.编辑框1.SetText(Ansi("/home/用户/头像.jpg"));
    window.编辑框15.SetText(Ansi("/home/用户/素材.jpg"));
  }
  void ExpectProfileKept() {
    for (int i = 2; i <= 14; ++i) EXPECT_EQ(Box(i).ReadText(), "t" + std::to_string(i)) << i;
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(Picker(i).Colour(), 0x010203u * static_cast<ColourValue>(i)) << i;
    EXPECT_EQ(window.ReadPicture(), picture);
  }
  GuiEditBox& Box(int n) {
    // n runs 1..15 and maps to index n - 1.
    return *EditBoxes()[static_cast<std::size_t>(n - 1)];
  }
  GuiColourPicker& Picker(int n) { return *Pickers()[static_cast<std::size_t>(n - 1)]; }
  std::vector<GuiEditBox*> EditBoxes() {
    MainWindow& w = window;
    return {&w.编辑框1, &w.编辑框2, &w.编辑框3, &w.编辑框4, &w.编辑框5, &w.编辑框6, &w.编辑框7, &w.编辑框8,
            &w.编辑框9, &w.编辑框10, &w.编辑框11, &w.编辑框12, &w.编辑框13, &w.编辑框14, &w.编辑框15};
  }
  std::vector<GuiColourPicker*> Pickers() {
    MainWindow& w = window;
    return {&w.颜色选择器1, &w.颜色选择器2, &w.颜色选择器3, &w.颜色选择器4, &w.颜色选择器5,
            &w.颜色选择器6, &w.颜色选择器7, &w.颜色选择器8, &w.颜色选择器9, &w.颜色选择器10,
            &w.颜色选择器11, &w.颜色选择器12, &w.颜色选择器13};
  }

  // Declared before the window, so it is constructed first and destroyed after the window.
  InteractionRecorder recorder;
  MainWindow window;
  // Not a real image. SetPicture and ReadPicture must keep these bytes as they are.
  const ByteArray picture = {'B', 'M', 1, 2, 3};
};

// ---- start state -------------------------------------------------------------------------

// The warm-up (codecs, fonts, the overlay, memory) runs in steps once the event loop is idle, and
// every object it makes is gone again when it is done.
TEST_F(MainWindowTest, TheIdleWarmUpLeavesNothingBehind) {
  const LiveObjects before = CountLiveObjects();
  // Fifty rounds of events give the idle warm-up its steps before the count is taken again.
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(CountLiveObjects(), before);
}

TEST_F(MainWindowTest, StartsInStaticModeWithAnEmptyForm) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Marvoli V1.3"));
  EXPECT_TRUE(window.单选框1.isChecked());
  EXPECT_FALSE(window.单选框2.isChecked());
  EXPECT_TRUE(window.IsStaticMode());
  EXPECT_TRUE(window.按钮4.isEnabled());
  EXPECT_FALSE(window.按钮6.isEnabled());
  EXPECT_FALSE(window.按钮8.isEnabled());
  for (GuiButton* b : {&window.按钮1, &window.按钮2, &window.按钮3, &window.按钮5, &window.按钮7})
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  for (GuiEditBox* box : EditBoxes()) EXPECT_EQ(box->ReadText(), "");
  for (GuiColourPicker* picker : Pickers()) EXPECT_EQ(picker->Colour(), 0u);
  EXPECT_TRUE(window.ReadPicture().empty());
  EXPECT_EQ(&CurrentProfileForm(), &window);
}

TEST_F(MainWindowTest, EveryControlIsVisibleInsideTheClientArea) {
  window.show();
  EXPECT_EQ(window.size(), QSize(763, 553));
  int controls = 0;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // Only direct children of the window or of a group box count as controls.
    if (control->parentWidget() != &window && qobject_cast<QGroupBox*>(control->parentWidget()) == nullptr)
      continue;  // the inner parts of a control
    ++controls;
    EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
    const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << control->metaObject()->className();
  }
  EXPECT_EQ(controls, 60);  // the 62 of the form less the two dialogs
}

TEST_F(MainWindowTest, OnlyInputsAndButtonsTakeTheKeyboardFocus) {
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (control->parentWidget() != &window && qobject_cast<QGroupBox*>(control->parentWidget()) == nullptr)
      continue;
    // Buttons (radio buttons included) and line edits must take focus. Every other control must
    // not.
    const bool input = qobject_cast<QAbstractButton*>(control) != nullptr || qobject_cast<QLineEdit*>(control) != nullptr;
    EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, input) << control->metaObject()->className();
  }
}

TEST_F(MainWindowTest, PlacesTheControlsAsTheFormDoes) {
  EXPECT_EQ(window.图片框1.geometry(), QRect(6, 12, 492, 437));
  EXPECT_EQ(window.图片框1.parentWidget(), &window.分组框1);
  EXPECT_EQ(window.单选框2.geometry(), QRect(158, 11, 80, 20));
  EXPECT_EQ(window.单选框2.parentWidget(), &window.分组框3);
  EXPECT_EQ(window.按钮8.geometry(), QRect(640, 16, 111, 32));
  EXPECT_EQ(window.按钮8.parentWidget(), &window.分组框2);
  EXPECT_EQ(window.编辑框14.geometry(), QRect(546, 353, 40, 24));
  EXPECT_EQ(window.透明标签18.geometry(), QRect(354, 531, 406, 22));
  EXPECT_EQ(window.透明标签18.text(),
            QString::fromUtf8("如：不会使用此软件点击｛详细使用教程｝或登录") + QString::fromUtf8(MARVOLI_HOME_HOST) +
                QString::fromUtf8("寻求帮助！"));
  EXPECT_EQ(window.透明标签16.text().split(u'\n').size(), 3);
  EXPECT_EQ(window.透明标签17.palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(window.通用对话框1.Filter(), kJpgFilter);
  EXPECT_EQ(window.通用对话框2.Filter(), kGifFilter);
}

// ---- modes -------------------------------------------------------------------------------

struct ModeCase {
  const char* name;
  bool startAnimated;  // the mode before the click
  bool clickAnimated;  // which radio button is clicked
};

class ModeSwitch : public MainWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSwitch, SetsTheButtonsAndEmptiesOnlyThePathBoxes) {
  // Clicking the second radio button first puts the window in animated mode before the profile is
  // filled.
  if (GetParam().startAnimated) window.单选框2.click();
  FillProfile();
  (GetParam().clickAnimated ? window.单选框2 : window.单选框1).click();
  const bool animated = GetParam().clickAnimated;
  EXPECT_EQ(window.IsStaticMode(), !animated);
  EXPECT_EQ(window.单选框2.isChecked(), animated);
  EXPECT_EQ(window.按钮4.isEnabled(), !animated);
  EXPECT_EQ(window.按钮6.isEnabled(), animated);
  // 按钮8 stays disabled whichever mode is chosen, and 按钮3 stays enabled.
  EXPECT_FALSE(window.按钮8.isEnabled());
  EXPECT_TRUE(window.按钮3.isEnabled());
  // Only the two path boxes are emptied. The texts, colours and picture survive the switch.
  EXPECT_EQ(window.编辑框1.ReadText(), "");
  EXPECT_EQ(window.编辑框15.ReadText(), "");
  ExpectProfileKept();
}

// Includes clicking the mode that is already checked, which must still empty the path boxes.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSwitch,
                         ::testing::Values(ModeCase{"StaticToAnimated", false, true},
                                           ModeCase{"AnimatedToStatic", true, false},
                                           ModeCase{"StaticAgain", false, false},
                                           ModeCase{"AnimatedAgain", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- maximum lengths ---------------------------------------------------------------------

TEST_F(MainWindowTest, ProfileBoxesTakeAtMostTheirLengthInBytes) {
  // Bytes per box, 编辑框1 to 编辑框15; 0 is no maximum.
  const int maxBytes[15] = {0, 25, 15, 40, 12, 5, 5, 5, 8, 5, 8, 10, 10, 0, 0};
  // 60 ASCII letters exceed every limit, up to 40. Boxes with no limit take all 60.
  const QString ascii(60, u'x');
  const QString chinese(30, QChar(u'\u4E00'));
  for (int n = 1; n <= 15; ++n) {
    const int max = maxBytes[n - 1];
    Box(n).SetText({});
    TypeKeys(Box(n), ascii);
    // Each typed ASCII letter is one byte, so the box stops at its byte limit.
    EXPECT_EQ(Box(n).ReadText().size(), static_cast<std::size_t>(max ? max : 60)) << "box " << n;
    Box(n).SetText({});
    // A Chinese character takes two bytes in the ANSI code page, so a limit of max bytes fits max
    // / 2 of them. A limit of 25 takes 12 and a limit of 5 takes 2.
    CommitText(Box(n), chinese);
    EXPECT_EQ(Box(n).text().size(), max ? max / 2 : 30) << "box " << n;
  }
}

// 12 Chinese characters use 24 of the 25 bytes. The 13th is refused, one letter still fits, and
// the next letter is refused.
TEST_F(MainWindowTest, NicknameTakesTwelveChineseCharactersAndOneLetter) {
  CommitText(window.编辑框2, QString::fromUtf8("一二三四五六七八九十一二三"));
  EXPECT_EQ(window.编辑框2.text(), QString::fromUtf8("一二三四五六七八九十一二"));
  TypeKeys(window.编辑框2, QStringLiteral("ab"));
  EXPECT_EQ(window.编辑框2.text(), QString::fromUtf8("一二三四五六七八九十一二a"));
  EXPECT_EQ(window.ReadEditText(EditBox::编辑框2).size(), 25u);
}

// ---- file choosers -----------------------------------------------------------------------

struct ChooserCase {
  const char* name;
  bool animated;
  bool material;  // 按钮2 rather than 按钮1
  const Text* expectedFilter;
};

class Chooser : public MainWindowTest, public ::testing::WithParamInterface<ChooserCase> {
 protected:
  GuiEditBox& PathBox() { return GetParam().material ? window.编辑框15 : window.编辑框1; }
  void Browse() { (GetParam().material ? window.按钮2 : window.按钮1).click(); }
};

TEST_P(Chooser, OpensItsDialogAndFillsItsBoxWithTheChosenFileUnchanged) {
  if (GetParam().animated) window.单选框2.click();
  // Spaces, multibyte characters and an upper-case extension must reach the box as chosen.
  const Text chosen = Ansi("/home/用户/图 片/一 .JPG");
  recorder.fileAnswers = {chosen};
  Browse();
  ASSERT_EQ(recorder.fileRequests.size(), 1u);
  EXPECT_EQ(recorder.fileRequests[0].filter, *GetParam().expectedFilter);
  EXPECT_EQ(PathBox().ReadText(), chosen);
}

TEST_P(Chooser, ACancelledDialogLeavesTheBoxAsItWas) {
  if (GetParam().animated) window.单选框2.click();
  // The second answer, nullopt, is a cancel.
  recorder.fileAnswers = {Ansi("/first.jpg"), std::nullopt};
  Browse();
  PathBox().SetText(Ansi("/typed/by/hand.jpg"));
  Browse();  // cancelled
  EXPECT_EQ(PathBox().ReadText(), Ansi("/typed/by/hand.jpg"));
  ASSERT_EQ(recorder.fileRequests.size(), 2u);
  // The second request starts from the first chosen name, because the dialog remembers it.
  EXPECT_EQ(recorder.fileRequests[1].fileName, Ansi("/first.jpg"));  // the dialog kept its name
}

// Only the material chooser in animated mode uses the GIF filter. The other three share the JPG
// dialog.
const ChooserCase kChooserCases[] = {
    {"AvatarStatic", false, false, &kJpgFilter},
    {"AvatarAnimated", true, false, &kJpgFilter},
    {"MaterialStatic", false, true, &kJpgFilter},
    {"MaterialAnimated", true, true, &kGifFilter},
};
INSTANTIATE_TEST_SUITE_P(Choosers, Chooser, ::testing::ValuesIn(kChooserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, CancellingTheMaterialDialogDoesNotCopyTheAvatarPath) {
  // In static mode both buttons open the same JPG dialog, which remembers the avatar path.
  // Cancelling it must not copy that path into 编辑框15.
  recorder.fileAnswers = {Ansi("/avatar.jpg"), std::nullopt};
  window.按钮1.click();
  window.按钮2.click();  // the same JPG dialog, cancelled
  EXPECT_EQ(window.编辑框1.ReadText(), Ansi("/avatar.jpg"));
  EXPECT_EQ(window.编辑框15.ReadText(), "");
}

// ---- profile-form interface --------------------------------------------------------------

TEST_F(MainWindowTest, ProvidesTheProfileFormOverItsControls) {
  window.编辑框11.SetText(Ansi("天蝎座"));
  window.颜色选择器12.SetColour(0x00FF0000);
  EXPECT_EQ(CurrentProfileForm().ReadEditText(EditBox::编辑框11), Ansi("天蝎座"));
  EXPECT_EQ(CurrentProfileForm().ReadEditText(EditBox::编辑框12), "");
  EXPECT_EQ(CurrentProfileForm().ReadColour(ColourPicker::颜色选择器12), 0x00FF0000u);
  EXPECT_EQ(CurrentProfileForm().ReadColour(ColourPicker::颜色选择器11), 0u);
  ByteArray bytes = picture;
  CurrentProfileForm().SetPicture(bytes);
  // Changing the caller's bytes must not change the stored picture.
  bytes[0] = 'X';  // the box keeps its own copy
  EXPECT_EQ(window.ReadPicture(), picture);
}

// ---- the end -----------------------------------------------------------------------------

using MainWindowDeathTest = MainWindowTest;

TEST_F(MainWindowDeathTest, ClosingTheWindowEndsTheProcessWithExitCodeZero) {
  // The fast style runs the closing in a forked child, so the exit does not end the test run.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Closing the window must end the process with exit code 0.
  EXPECT_EXIT(window.close(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
