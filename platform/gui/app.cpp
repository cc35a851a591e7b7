/*
 * Builds the Qt application with its translation and look, runs its event loop, and ends the
 * process without unwinding.
 */
#include "platform/gui/app.h"

#include <unistd.h>

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/win32/process_memory.h"

namespace {
const char kUiFontFamily[] = "Noto Sans CJK SC";
constexpr int kUiFontPixels = 12;
}  // namespace

GuiApplication::GuiApplication() {
  std::signal(SIGXFSZ, SIG_IGN);
  KeepPictureBuffersForReuse();
  // Qt keeps argc_ by reference and argv_ by pointer. Both are members declared before
  // application_, so they outlive it.
  application_ = std::make_unique<QApplication>(argc_, argv_);
  InstallQtTranslation();
  ApplyProgramLook();
}

bool InstallQtTranslation() {
  // The application is the translator's Qt parent. On failure the unique_ptr still deletes the
  // translator at once.
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get()))
    return false;
  translator.release();  // owned by the application from here on
  return true;
}

GuiApplication::~GuiApplication() = default;

void ApplyProgramLook() {
  // create gives null when the style is not available, and then the current style stays.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  if (QFontDatabase::hasFamily(QString::fromLatin1(kUiFontFamily))) {
    QFont font(QString::fromLatin1(kUiFontFamily));
    font.setPixelSize(kUiFontPixels);
    QApplication::setFont(font);
  }
}

void ShowStartWindow(QWidget& window) { window.show(); }

int RunMessageLoop() { return QApplication::exec(); }

void EndProcess(int exitCode) {
  std::cout.flush();
  std::cerr.flush();
  // Flushes every C output stream, since _exit skips the C library's own flushing.
  std::fflush(nullptr);
  _exit(exitCode);
}
