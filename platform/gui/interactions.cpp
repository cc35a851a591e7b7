/*
 * Routes the GUI's modal dialogs and web links through a replaceable service. Interactions()
 * returns the one in g_current, which is the Qt-based SystemInteractions by default, and a
 * ScopedInteractions swaps in another for its lifetime. Texts cross between the ANSI code page and
 * QString here, and each dialog is parented to the active window.
 */
#include "platform/gui/interactions.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "platform/gui/controls.h"
#include "platform/win32/code_pages.h"

namespace {

class SystemInteractions final : public GuiInteractions {
 public:
  void ShowMessage(const Text& text, int style, const Text& title) override {
    QMessageBox box(IconOf(style), AnsiToQString(title), AnsiToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  }

  std::optional<Text> ChooseFileToOpen(const Text& filter, const Text& fileName) override {
    QFileDialog dialog(QApplication::activeWindow());
    PrepareOpenFileDialog(dialog, filter, fileName);
    // Cancelling, or accepting without a selected file, gives no value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QStringToAnsi(dialog.selectedFiles().constFirst());
  }

  std::optional<ColourValue> ChooseColour(ColourValue initial) override {
    QColor chosen = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow(), QString(),
                                           QColorDialog::DontUseNativeDialog);
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return ToColourValue(chosen);
  }

  void OpenWebAddress(const Text& address) override {
    QDesktopServices::openUrl(QUrl(AnsiToQString(address)));
  }

 private:
  static QMessageBox::Icon IconOf(int style) {
    // Only the icon bits are looked at: MB_OKCANCEL | MB_ICONEXCLAMATION (0x31) masks to 0x30,
    // which is a warning. The box always shows just an Ok button.
    switch (style & 0x70) {
      case MB_ICONHAND: return QMessageBox::Critical;
      case MB_ICONQUESTION: return QMessageBox::Question;
      case MB_ICONEXCLAMATION: return QMessageBox::Warning;
      case MB_ICONINFORMATION: return QMessageBox::Information;
      default: return QMessageBox::NoIcon;
    }
  }
};

SystemInteractions g_system;
GuiInteractions* g_current = &g_system;

}  // namespace

GuiInteractions& Interactions() { return *g_current; }

// Keeps the service it replaces and restores it when destroyed, so nested scopes unwind in reverse
// order.
ScopedInteractions::ScopedInteractions(GuiInteractions& replacement) : previous_(g_current) {
  g_current = &replacement;
}

ScopedInteractions::~ScopedInteractions() { g_current = previous_; }

void PrepareOpenFileDialog(QFileDialog& dialog, const Text& filter, const Text& fileName) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The filter's description is shown as the form gives it: "JPG图片（*.jpg）" names its
  // pattern already, and Qt would show it a second time.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // Qt's own dialog, which speaks the program's language whatever the desktop's is.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(QtFileFilter(filter));
  // Without a file name, no directory or file is preselected.
  if (!fileName.empty()) {
    const QFileInfo shown(AnsiToQString(fileName));
    dialog.setDirectory(shown.absolutePath());
    dialog.selectFile(shown.fileName());
  }
}

// Pairs become Qt entries: "Pictures|*.jpg|All|*.*" gives "Pictures (*.jpg);;All (*.*)", and a
// last description without a pattern stands alone.
QString QtFileFilter(const Text& filter) {
  const QStringList parts = AnsiToQString(filter).split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    if (i + 1 < parts.size())
      entries << parts[i] + QLatin1String(" (") + parts[i + 1] + QLatin1Char(')');
    else
      entries << parts[i];
  }
  return entries.join(QLatin1String(";;"));
}
