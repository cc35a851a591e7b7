/*
 * Sets up the Qt application and the program's look, runs the event loop and ends the process. The
 * constructor creates the QApplication first and only then runs the buffer and look setup.
 */
#include "platform/gui_app.h"

#include "platform/process_memory.h"

#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace {
const char kUiFontFamily[] = "Noto Sans CJK SC";
constexpr int kUiFontPixels = 12;
}  // namespace

GuiApplication::GuiApplication() : application_(std::make_unique<QApplication>(argc_, argv_)) {
  KeepPictureBuffersForReuse();
  ApplyProgramLook();
}

GuiApplication::~GuiApplication() = default;

void ApplyProgramLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  // Without that family installed, Qt's default font stays in force.
  if (QFontDatabase::hasFamily(QString::fromLatin1(kUiFontFamily))) {
    QFont font(QString::fromLatin1(kUiFontFamily));
    font.setPixelSize(kUiFontPixels);
    QApplication::setFont(font);
  }
}

void ShowStartWindow(QWidget& window) { window.show(); }

int RunMessageLoop() { return QApplication::exec(); }

// The C++ and C streams are flushed first, because _exit skips destructors and atexit handlers, so
// buffered output would otherwise be lost.
void EndProcess(int exitCode) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(exitCode);
}
