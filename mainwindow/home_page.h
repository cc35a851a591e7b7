#pragma once
// The home-page host (a build setting, MARVOLI_HOME_HOST) and what is made of it: the title of
// every message box and the addresses of the program's web pages.
#include "platform/win32/types.h"

// "软件地址：" followed by the host.
Text MessageTitle();
// "http://" and the host, with nothing after it.
Text HomePageAddress();
Text FeedbackPageAddress();
Text TutorialPageAddress();

// A message box with the information icon, an OK button and the program's title; returns when
// the user has closed it.
void ShowInformation(const Text& message);
