// The mode choice (static or animated skin) and the two file choosers of the profile form.
#include "mainwindow/main_window.h"

// In static mode the button that generates a still skin is enabled and the animated one is not;
// in animated mode the other way round. A mode change empties both path boxes: the pictures belong to one mode.
void MainWindow::OnStaticModeClicked() {
  GenerateAnimatedButton().setEnabled(false);
  GenerateStillButton().setEnabled(true);
  EditBoxOf(kPortraitPathBox).SetText({});
  EditBoxOf(kMaterialPathBox).SetText({});
}

void MainWindow::OnAnimatedModeClicked() {
  GenerateAnimatedButton().setEnabled(true);
  GenerateStillButton().setEnabled(false);
  EditBoxOf(kPortraitPathBox).SetText({});
  EditBoxOf(kMaterialPathBox).SetText({});
}

// A cancelled dialog leaves the box as it was: the JPG dialog serves both the avatar and the
// static material, so its remembered file name may be the other box's path.
void MainWindow::OnBrowseAvatarClicked() {
  if (通用对话框1.Open()) EditBoxOf(kPortraitPathBox).SetText(通用对话框1.FileName());
}

void MainWindow::OnBrowseMaterialClicked() {
  GuiOpenFileDialog& dialog = IsStaticMode() ? 通用对话框1 : 通用对话框2;
  if (dialog.Open()) EditBoxOf(kMaterialPathBox).SetText(dialog.FileName());
}
