#pragma once
// The GUI process: its application object, the start window, the message loop and the end.
#include <QApplication>
#include <memory>

class QWidget;

// The application object of the program. It reads no command line: Qt is given the program's
// name only. It ignores the file-size signal (a write past a file-size limit then fails with
// EFBIG, and the program reports it, instead of the process being killed), installs Qt's Chinese
// translation and applies the program's look.
class GuiApplication {
 public:
  GuiApplication();
  ~GuiApplication();
  GuiApplication(const GuiApplication&) = delete;
  GuiApplication& operator=(const GuiApplication&) = delete;

 private:
  int argc_ = 1;
  char name_[8] = "marvoli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// The program's look on the running application: Qt's Fusion style and an explicit Chinese UI
// font (Noto Sans CJK SC, 12 pixels), so that Chinese texts never take another language's glyph
// shapes by fallback. Without that font installed the application's default font stays.
void ApplyProgramLook();

// Installs Qt's own Simplified Chinese translation (qtbase_zh_CN from Qt's translations folder),
// so that the run time's dialogs and buttons speak the window's language. False, with Qt's
// English texts kept, when the translation cannot be loaded.
bool InstallQtTranslation();

// Shows the start window where its form placed it.
void ShowStartWindow(QWidget& window);

// Serves the windows' events, one at a time, until the application quits; its exit code.
int RunMessageLoop();

// Ends the process at once with exitCode: output is flushed, nothing else runs (no destructors,
// no exit handlers).
[[noreturn]] void EndProcess(int exitCode);
