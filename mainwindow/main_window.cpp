/*
 * Builds the fixed-size main form by hand: each control gets its text, colour and position within
 * its parent, and then the click handlers are connected. The window is registered as the profile
 * form for as long as it lives. It reads its edit boxes and colour pickers by number through
 * tables of member pointers, so an EditBox or ColourPicker value n picks the nth member. The
 * constructor runs the form building, the connections, the registration, the creation hook and the
 * warm-up scheduling in that order, and a close of the window is always accepted and then
 * reported.
 */
#include "mainwindow/main_window.h"

#include <QCloseEvent>
#include <array>

#include "mainwindow/startup.h"
#include "mainwindow/warm_up.h"
#include "platform/win32/code_pages.h"

namespace {

// The window's client area: with the Windows frame around it (4 pixels at each side and a 22
// pixel caption) the form's window measured 771x583; every control lies within this area.
constexpr int kClientWidth = 763;
// Worked out from that frame: 771 minus 4 on each side gives 763, and 583 minus the 22-pixel
// caption and 4 at top and bottom gives 553.
constexpr int kClientHeight = 553;

// Black is for most labels and two group titles, red for the preview group and the mode buttons,
// and blue, red and pink for the three notes.
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kPink(255, 80, 128);

// Indexed by an EditBox value minus 1, so the order here must follow the enum's numbering: 编辑框1 is
// entry 0 and 编辑框15 is entry 14.
constexpr std::array<GuiEditBox MainWindow::*, 15> kEditBoxes = {
    &MainWindow::编辑框1,  &MainWindow::编辑框2,  &MainWindow::编辑框3,  &MainWindow::编辑框4,
    &MainWindow::编辑框5,  &MainWindow::编辑框6,  &MainWindow::编辑框7,  &MainWindow::编辑框8,
    &MainWindow::编辑框9,  &MainWindow::编辑框10, &MainWindow::编辑框11, &MainWindow::编辑框12,
    &MainWindow::编辑框13, &MainWindow::编辑框14, &MainWindow::编辑框15,
};

// Indexed by a ColourPicker value minus 1, in the pickers' own numbering, which is not their order
// on the window.
constexpr std::array<GuiColourPicker MainWindow::*, 13> kColourPickers = {
    &MainWindow::颜色选择器1,  &MainWindow::颜色选择器2,  &MainWindow::颜色选择器3,
    &MainWindow::颜色选择器4,  &MainWindow::颜色选择器5,  &MainWindow::颜色选择器6,
    &MainWindow::颜色选择器7,  &MainWindow::颜色选择器8,  &MainWindow::颜色选择器9,
    &MainWindow::颜色选择器10, &MainWindow::颜色选择器11, &MainWindow::颜色选择器12,
    &MainWindow::颜色选择器13,
};

// Converts a dialog's filter text ("description|pattern") to the ANSI text the dialogs take.
Text Ansi(const QString& text) { return QStringToAnsi(text); }

// The text and colour are set before the label is placed in its parent at left, top, width,
// height.
void PlaceLabel(GuiTransparentLabel& label, QWidget& parent, const QString& text, const QColor& colour,
                int left, int top, int width, int height) {
  label.SetText(text);
  SetTextColour(label, colour);
  PlaceControl(label, parent, left, top, width, height);
}

// A profile text box: black text on white, limited to maxBytes bytes (0: no limit).
void PlaceProfileBox(GuiEditBox& box, QWidget& parent, int maxBytes, int left, int top, int width,
                     int height) {
  // The palette is copied, changed and set back, so only the base and text colours differ from the
  // box's defaults.
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  box.setPalette(palette);
  box.SetMaxBytes(maxBytes);
  PlaceControl(box, parent, left, top, width, height);
}

void PlaceButton(GuiButton& button, QWidget& parent, const QString& text, int left, int top,
                 int width, int height) {
  button.setText(text);
  PlaceControl(button, parent, left, top, width, height);
}

}  // namespace

// SetProfileForm comes before the creation hook and the warm-up scheduling, and the destructor
// sets it back to null.
MainWindow::MainWindow()
    : 通用对话框1(Ansi(QStringLiteral("JPG图片（*.jpg）|*.jpg"))),
      通用对话框2(Ansi(QStringLiteral("GIF图片(*.gif)|*.gif"))) {
  BuildForm();
  ConnectHandlers();
  SetProfileForm(this);
  OnMainWindowCreated(*this);
  ScheduleWarmUp();  // runs once the shown window is idle
}

MainWindow::~MainWindow() { SetProfileForm(nullptr); }

// Every position is relative to the parent passed in, so 图片框1 and the buttons inside group boxes
// are placed within those groups, not within the window.
void MainWindow::BuildForm() {
  setWindowTitle(QStringLiteral("Marvoli V1.3"));
  setFixedSize(kClientWidth, kClientHeight);
  move(50, 50);

  分组框1.setTitle(QStringLiteral("素材预览"));
  SetTextColour(分组框1, kRed);
  PlaceControl(分组框1, *this, 3, 7, 504, 457);
  PlaceControl(图片框1, 分组框1, 6, 12, 492, 437);

  分组框3.setTitle(QStringLiteral("生成选择"));
  SetTextColour(分组框3, kBlack);
  PlaceControl(分组框3, *this, 512, 7, 248, 34);
  单选框1.setText(QStringLiteral("静态皮肤"));
  SetTextColour(单选框1, kRed);
  PlaceControl(单选框1, 分组框3, 62, 13, 69, 16);
  单选框2.setText(QStringLiteral("动态皮肤"));
  SetTextColour(单选框2, kRed);
  PlaceControl(单选框2, 分组框3, 158, 11, 80, 20);
  // Both mode buttons share 分组框3 as parent, so Qt's automatic exclusivity lets only one be
  // checked; static mode is the default.
  单选框1.setChecked(true);

  // The two path rows take the edit box's defaults; the profile rows are black on white.
  PlaceLabel(透明标签1, *this, QStringLiteral("QQ头像："), kBlack, 512, 50, 45, 18);
  PlaceControl(编辑框1, *this, 560, 47, 156, 24);
  PlaceButton(按钮1, *this, QStringLiteral("浏览"), 721, 47, 37, 23);
  PlaceLabel(透明标签15, *this, QStringLiteral("QQ素材："), kBlack, 512, 78, 45, 18);
  PlaceControl(编辑框15, *this, 560, 75, 156, 24);
  PlaceButton(按钮2, *this, QStringLiteral("浏览"), 721, 75, 37, 23);

  PlaceLabel(透明标签2, *this, QStringLiteral("QQ昵称："), kBlack, 512, 107, 45, 16);
  // The byte limits differ per row: 25 for the nickname, 15 for the remark, 40 for the signature
  // and 12 for the account number.
  PlaceProfileBox(编辑框2, *this, 25, 560, 104, 146, 24);
  PlaceControl(颜色选择器1, *this, 712, 103, 48, 25);
  PlaceLabel(透明标签3, *this, QStringLiteral("QQ备注："), kBlack, 512, 138, 45, 16);
  PlaceProfileBox(编辑框3, *this, 15, 560, 133, 146, 24);
  PlaceControl(颜色选择器2, *this, 712, 132, 48, 25);
  PlaceLabel(透明标签4, *this, QStringLiteral("QQ签名："), kBlack, 512, 169, 55, 16);
  PlaceProfileBox(编辑框4, *this, 40, 560, 163, 145, 24);
  PlaceControl(颜色选择器3, *this, 712, 162, 48, 25);
  PlaceLabel(透明标签5, *this, QStringLiteral("QQ帐号："), kBlack, 512, 197, 55, 16);
  PlaceProfileBox(编辑框5, *this, 12, 560, 194, 145, 24);
  PlaceControl(颜色选择器4, *this, 712, 193, 48, 25);

  // In the grid below, each picker sits right of its box, but the picker numbers do not follow the
  // boxes': 编辑框9 takes 颜色选择器11 and 编辑框14 takes 颜色选择器10, matching kProfileFields.
  PlaceLabel(透明标签6, *this, QStringLiteral("性别："), kBlack, 514, 230, 40, 16);
  PlaceProfileBox(编辑框6, *this, 5, 547, 226, 40, 24);
  PlaceControl(颜色选择器5, *this, 589, 226, 48, 25);
  PlaceLabel(透明标签7, *this, QStringLiteral("年龄："), kBlack, 636, 231, 42, 16);
  PlaceProfileBox(编辑框7, *this, 5, 670, 226, 40, 24);
  PlaceControl(颜色选择器6, *this, 712, 225, 48, 25);
  PlaceLabel(透明标签9, *this, QStringLiteral("血型："), kBlack, 514, 261, 40, 16);
  PlaceProfileBox(编辑框8, *this, 5, 547, 257, 40, 24);
  PlaceControl(颜色选择器7, *this, 588, 257, 48, 25);
  PlaceLabel(透明标签8, *this, QStringLiteral("生日："), kBlack, 636, 262, 40, 16);
  PlaceProfileBox(编辑框9, *this, 8, 671, 257, 40, 24);
  PlaceControl(颜色选择器11, *this, 712, 257, 48, 25);
  PlaceLabel(透明标签10, *this, QStringLiteral("生肖："), kBlack, 514, 293, 40, 16);
  PlaceProfileBox(编辑框10, *this, 5, 547, 289, 40, 24);
  PlaceControl(颜色选择器8, *this, 588, 289, 48, 25);
  PlaceLabel(透明标签11, *this, QStringLiteral("星座："), kBlack, 636, 291, 40, 16);
  PlaceProfileBox(编辑框11, *this, 8, 671, 289, 40, 24);
  PlaceControl(颜色选择器12, *this, 712, 289, 48, 25);
  PlaceLabel(透明标签12, *this, QStringLiteral("国家："), kBlack, 514, 323, 40, 16);
  PlaceProfileBox(编辑框12, *this, 10, 546, 321, 40, 24);
  PlaceControl(颜色选择器9, *this, 588, 321, 48, 25);
  PlaceLabel(透明标签13, *this, QStringLiteral("省份："), kBlack, 635, 323, 40, 16);
  PlaceProfileBox(编辑框13, *this, 10, 671, 321, 40, 24);
  PlaceControl(颜色选择器13, *this, 712, 321, 48, 25);
  PlaceLabel(透明标签14, *this, QStringLiteral("城市："), kBlack, 514, 356, 40, 16);
  // A limit of 0 leaves the city box unlimited.
  PlaceProfileBox(编辑框14, *this, 0, 546, 353, 40, 24);
  PlaceControl(颜色选择器10, *this, 587, 353, 48, 25);

  // The doubled line breaks leave a blank line between the two halves of each note.
  PlaceLabel(透明标签16, *this,
             QStringLiteral("  注意：如没有找到生成的文件,需要把此\r\n\r\n软件解压到桌面运行即可~"), kBlue,
             518, 385, 242, 43);
  PlaceLabel(透明标签17, *this,
             QStringLiteral("生成动态文件GIF图片自己去合成,GIF图片\r\n\r\n尽量选大点的,不然生成像素不清晰~"),
             kRed, 518, 428, 232, 41);
  // The host is the same build setting the page addresses use, read as UTF-8.
  PlaceLabel(透明标签18, *this,
             QStringLiteral("如：不会使用此软件点击｛详细使用教程｝或登录") +
                 QString::fromUtf8(MARVOLI_HOME_HOST) + QStringLiteral("寻求帮助！"),
             kPink, 354, 531, 406, 22);

  分组框2.setTitle(QStringLiteral("功能"));
  SetTextColour(分组框2, kBlack);
  PlaceControl(分组框2, *this, 3, 470, 760, 59);
  // Placement does not follow the button numbers: 按钮6 is third and 按钮5 fourth.
  PlaceButton(按钮3, 分组框2, QStringLiteral("预览效果图"), 8, 18, 111, 32);
  PlaceButton(按钮4, 分组框2, QStringLiteral("生成静态皮肤"), 133, 17, 111, 32);
  PlaceButton(按钮6, 分组框2, QStringLiteral("生成动态皮肤"), 260, 17, 111, 32);
  PlaceButton(按钮5, 分组框2, QStringLiteral("意见/BUG/反馈"), 389, 17, 111, 32);
  PlaceButton(按钮7, 分组框2, QStringLiteral("详细使用教程"), 518, 16, 111, 32);
  PlaceButton(按钮8, 分组框2, QStringLiteral("多模版选择"), 640, 16, 111, 32);
  按钮8.setEnabled(false);
}

// One line per handled event.
void MainWindow::ConnectHandlers() {
  // clicked is emitted only when the user clicks, so setChecked in BuildForm calls no handler.
  connect(&单选框1, &QRadioButton::clicked, this, &MainWindow::OnStaticModeClicked);
  connect(&单选框2, &QRadioButton::clicked, this, &MainWindow::OnAnimatedModeClicked);
  connect(&按钮1, &QPushButton::clicked, this, &MainWindow::OnBrowseAvatarClicked);
  connect(&按钮2, &QPushButton::clicked, this, &MainWindow::OnBrowseMaterialClicked);
  connect(&按钮3, &QPushButton::clicked, this, &MainWindow::OnPreviewClicked);
  connect(&按钮4, &QPushButton::clicked, this, &MainWindow::OnGenerateStaticClicked);
  connect(&按钮6, &QPushButton::clicked, this, &MainWindow::OnGenerateAnimatedClicked);
  connect(&按钮5, &QPushButton::clicked, this, &MainWindow::OnFeedbackClicked);
  connect(&按钮7, &QPushButton::clicked, this, &MainWindow::OnTutorialClicked);
}

// A value of 0 wraps to the largest size_t when 1 is subtracted, and a value above 15 is out of
// range as well; at() throws std::out_of_range in both cases.
GuiEditBox& MainWindow::EditBoxOf(EditBox box) {
  return this->*kEditBoxes.at(static_cast<std::size_t>(box) - 1);
}

Text MainWindow::ReadEditText(EditBox box) const {
  // The same lookup as EditBoxOf, but read-only.
  return (this->*kEditBoxes.at(static_cast<std::size_t>(box) - 1)).ReadText();
}

ColourValue MainWindow::ReadColour(ColourPicker picker) const {
  // Valid picker values run from 1 to 13; any other value makes at() throw.
  return (this->*kColourPickers.at(static_cast<std::size_t>(picker) - 1)).Colour();
}

// The const overload copies the bytes, and the rvalue overload moves them on, as ComposeStaticSkin
// does.
void MainWindow::SetPicture(const ByteArray& imageBytes) { 图片框1.SetPicture(imageBytes); }
void MainWindow::SetPicture(ByteArray&& imageBytes) { 图片框1.SetPicture(std::move(imageBytes)); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close is accepted first and then reported; nothing here can refuse it.
  event->accept();
  OnMainWindowDestroyed();
}
