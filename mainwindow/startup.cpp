#include "mainwindow/startup.h"

#include "mainwindow/main_window.h"
#include "mainwindow/window_theme.h"
#include "platform/gui_app.h"

void ProgramStart() {
  GuiApplication application;
  MainWindow window;
  ShowStartWindow(window);
  RunMessageLoop();
  EndProcess(0);
}

void OnMainWindowCreated(MainWindow& window) {
  window.按钮6.setEnabled(false);
  ApplyWindowTheme(13);
}

void OnMainWindowDestroyed() { EndProcess(0); }
