#include "mainwindow/startup.h"

#include "mainwindow/main_window.h"
#include "mainwindow/window_theme.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gui/app.h"

void ProgramStart() {
  GuiApplication application;
  MainWindow window;
  ShowStartWindow(window);
  RunMessageLoop();
  EndProcess(0);
}

void OnMainWindowCreated(MainWindow& window) {
  window.GenerateAnimatedButton().setEnabled(false);
  ApplyWindowTheme(13);
  // Started once for the whole process and never shut down: every composition relies on it.
  static ULONG_PTR token = 0;
  GdiplusStartupInput input;
  GdiplusStartup(&token, &input, nullptr);
}

void OnMainWindowDestroyed() { EndProcess(0); }
