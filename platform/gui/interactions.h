#pragma once
// Everything that waits on the user in a modal window goes through this one replaceable service:
// message boxes, the open-file dialog and the colour dialog; and the browser launcher, so that
// no test starts a browser. The program uses the system's
// service; a test installs a recorder (tests/support/interaction_recorder.h) so that no test
// ever waits on a modal window. A new kind of interaction is one more virtual function here,
// one override in SystemInteractions (gui_interactions.cpp) and one in the recorder.
#include <QString>
#include <optional>

#include "platform/win32/types.h"

// Message box styles, as the program passes them (values of the Windows MB_ flags).
constexpr int MB_OK = 0x00;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

class GuiInteractions {
 public:
  virtual ~GuiInteractions() = default;
  // A modal message box with an OK button; the icon comes from style's MB_ICON bits (other
  // button sets are not offered: the program asks nothing back). Returns when it is closed.
  virtual void ShowMessage(const Text& text, int style, const Text& title) = 0;
  // A modal open-file dialog. filter is "description|pattern[|description|pattern...]";
  // fileName is what the dialog shows at first. The chosen file's path, or nothing on cancel.
  virtual std::optional<Text> ChooseFileToOpen(const Text& filter, const Text& fileName) = 0;
  // A modal colour dialog starting at initial; the chosen colour, or nothing on cancel.
  virtual std::optional<ColourValue> ChooseColour(ColourValue initial) = 0;
  // Opens a web address in the user's default browser; returns at once.
  virtual void OpenWebAddress(const Text& address) = 0;
};

// The service in force: the system's own unless a replacement is installed.
GuiInteractions& Interactions();

// Installs a replacement for its lifetime and restores the one before it afterwards.
class ScopedInteractions {
 public:
  explicit ScopedInteractions(GuiInteractions& replacement);
  ~ScopedInteractions();
  ScopedInteractions(const ScopedInteractions&) = delete;
  ScopedInteractions& operator=(const ScopedInteractions&) = delete;

 private:
  GuiInteractions* previous_;
};

class QFileDialog;

// Makes dialog the open-file dialog that ChooseFileToOpen shows: one existing file, chosen through
// filter (shown by its descriptions alone), starting at fileName when one is given.
void PrepareOpenFileDialog(QFileDialog& dialog, const Text& filter, const Text& fileName);

// Qt's form of a filter: "description|pattern" pairs become "description (pattern)" entries
// joined with ";;". A pair without its pattern keeps the description alone.
QString QtFileFilter(const Text& filter);
