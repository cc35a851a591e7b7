// The feedback and tutorial buttons: each tells the user, then opens its page.
#include "mainwindow/home_page.h"
#include "mainwindow/main_window.h"
#include "platform/gui/interactions.h"
#include "platform/win32/code_pages.h"

void MainWindow::OnFeedbackClicked() {
  ShowInformation(AnsiFromUtf8("软件将自动打开意见反馈地址,请不要拦截！"));
  Interactions().OpenWebAddress(FeedbackPageAddress());
}

void MainWindow::OnTutorialClicked() {
  ShowInformation(AnsiFromUtf8("软件将自动打开详细教程地址,请不要拦截！"));
  Interactions().OpenWebAddress(TutorialPageAddress());
}
