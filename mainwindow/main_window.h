#pragma once
// The main window: the program's only window, its form (62 controls placed in pixels), the
// profile-form interface over its controls, and the handlers of its controls. A handler is a
// member function defined in a source file of its own subject (modes_and_choosers.cpp, ...),
// declared below and connected to its control in ConnectHandlers() (main_window.cpp).
#include <QWidget>

#include "composer/profile_form.h"
#include "platform/gui_controls.h"

class MainWindow final : public QWidget, public ProfileForm {
  Q_OBJECT

 public:
  // Builds the form, makes itself the profile form and runs the created event.
  MainWindow();
  ~MainWindow() override;

  // The profile-form interface.
  Text ReadEditText(EditBox box) const override;
  ColourValue ReadColour(ColourPicker picker) const override;
  void SetPicture(const ByteArray& imageBytes) override;
  void SetPicture(ByteArray&& imageBytes) override;

  // The picture of 图片框1: exactly the image bytes last set.
  const ByteArray& ReadPicture() const { return 图片框1.Picture(); }
  // Static mode while 单选框1 is selected, animated mode while 单选框2 is.
  bool IsStaticMode() const { return 单选框1.isChecked(); }

  // Handlers of the mode choice and the two file choosers (modes_and_choosers.cpp).
  void OnStaticModeClicked();
  void OnAnimatedModeClicked();
  void OnBrowseAvatarClicked();
  void OnBrowseMaterialClicked();

  // The check of the profile form, the preview and the two generations (skin_generation.cpp).
  bool CheckProfileForm();
  void OnPreviewClicked();
  void OnGenerateStaticClicked();
  void OnGenerateAnimatedClicked();

  // The help links (help_links.cpp).
  void OnFeedbackClicked();
  void OnTutorialClicked();

  // The controls, under the names the form gives them. Parents come before their children.
  GuiGroupBox 分组框1;
  GuiPictureBox 图片框1;
  GuiGroupBox 分组框3;
  GuiRadioButton 单选框1;
  GuiRadioButton 单选框2;
  GuiTransparentLabel 透明标签1, 透明标签2, 透明标签3, 透明标签4, 透明标签5, 透明标签6,
      透明标签7, 透明标签8, 透明标签9, 透明标签10, 透明标签11, 透明标签12, 透明标签13,
      透明标签14, 透明标签15, 透明标签16, 透明标签17, 透明标签18;
  GuiEditBox 编辑框1, 编辑框2, 编辑框3, 编辑框4, 编辑框5, 编辑框6, 编辑框7, 编辑框8, 编辑框9,
      编辑框10, 编辑框11, 编辑框12, 编辑框13, 编辑框14, 编辑框15;
  GuiColourPicker 颜色选择器1, 颜色选择器2, 颜色选择器3, 颜色选择器4, 颜色选择器5, 颜色选择器6,
      颜色选择器7, 颜色选择器8, 颜色选择器9, 颜色选择器10, 颜色选择器11, 颜色选择器12,
      颜色选择器13;
  GuiButton 按钮1, 按钮2;
  GuiGroupBox 分组框2;
  GuiButton 按钮3, 按钮4, 按钮6, 按钮5, 按钮7, 按钮8;
  GuiOpenFileDialog 通用对话框1;  // JPG pictures: the avatar, and the material in static mode
  GuiOpenFileDialog 通用对话框2;  // GIF pictures: the material in animated mode

 protected:
  // Closing the window is its about-to-be-destroyed event: the process ends there.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  void ConnectHandlers();
};
