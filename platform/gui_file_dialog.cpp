/*
 * Runs the open-file dialog through the replaceable Interactions service; on cancel, fileName_
 * stays as it was.
 */
#include "platform/gui_file_dialog.h"

#include "platform/gui_interactions.h"

bool GuiOpenFileDialog::Open() {
  std::optional<Text> chosen = Interactions().ChooseFileToOpen(filter_, fileName_);
  if (!chosen) return false;
  fileName_ = std::move(*chosen);
  return true;
}
