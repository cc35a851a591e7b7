// The mode choice (static or animated skin) and the two file choosers of the profile form.
#include "mainwindow/main_window.h"

// In static mode 按钮4 (generate a static skin) is enabled and 按钮6 is not; in animated mode the
// other way round. A mode change empties both path boxes: the pictures belong to one mode.
void MainWindow::OnStaticModeClicked() {
  按钮6.setEnabled(false);
  按钮4.setEnabled(true);
  编辑框1.SetText({});
  编辑框15.SetText({});
}

void MainWindow::OnAnimatedModeClicked() {
  按钮6.setEnabled(true);
  按钮4.setEnabled(false);
  编辑框1.SetText({});
  编辑框15.SetText({});
}

// A cancelled dialog leaves the box as it was: the JPG dialog serves both the avatar and the
// static material, so its remembered file name may be the other box's path.
void MainWindow::OnBrowseAvatarClicked() {
  if (通用对话框1.Open()) 编辑框1.SetText(通用对话框1.FileName());
}

void MainWindow::OnBrowseMaterialClicked() {
  GuiOpenFileDialog& dialog = IsStaticMode() ? 通用对话框1 : 通用对话框2;
  if (dialog.Open()) 编辑框15.SetText(dialog.FileName());
}
