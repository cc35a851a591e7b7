/*
 * Runs the current interaction service's open-file dialog and keeps a confirmed file name.
 */
#include "platform/gui/file_dialog.h"

#include "platform/gui/interactions.h"

bool GuiOpenFileDialog::Open() {
  std::optional<Text> chosen = Interactions().ChooseFileToOpen(filter_, fileName_);
  if (!chosen) return false;
  fileName_ = std::move(*chosen);
  return true;
}
