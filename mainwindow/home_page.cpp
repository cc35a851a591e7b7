/*
 * Builds the message-box title and the web-page addresses from the MARVOLI_HOME_HOST build
 * setting, and shows information boxes under that title.
 */
#include "mainwindow/home_page.h"

#include "platform/gui/interactions.h"
#include "platform/win32/code_pages.h"

Text MessageTitle() { return AnsiFromUtf8("软件地址：") + MARVOLI_HOME_HOST; }

Text HomePageAddress() { return Text("http://") + MARVOLI_HOME_HOST; }

Text FeedbackPageAddress() { return HomePageAddress() + "/forum.php?mod=viewthread&tid=181&extra="; }

Text TutorialPageAddress() { return HomePageAddress() + "/thread-184-1-1.html"; }

// The title is rebuilt on each call.
void ShowInformation(const Text& message) {
  Interactions().ShowMessage(message, MB_ICONINFORMATION | MB_OK, MessageTitle());
}
