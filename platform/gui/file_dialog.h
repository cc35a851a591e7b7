#pragma once
// An open-file dialog as a form holds it: not a control in the window, but a filter and the file
// name it keeps between openings. Opening it is modal and goes through the interaction service.
#include <utility>

#include "platform/win32/types.h"

class GuiOpenFileDialog {
 public:
  // filter: "description|pattern", as many pairs as the dialog offers.
  explicit GuiOpenFileDialog(Text filter) : filter_(std::move(filter)) {}

  // Lets the user choose one file; true when the user confirmed one. On cancel the file name
  // stays what it was.
  bool Open();
  const Text& FileName() const { return fileName_; }
  const Text& Filter() const { return filter_; }

 private:
  Text filter_;
  Text fileName_;
};
