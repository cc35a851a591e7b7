#pragma once
// A control in which the user chooses a colour: a button that shows its colour and, on a click,
// opens the colour dialog (through the interaction service). It starts black.
#include <QPushButton>

#include "platform/win32/types.h"

class GuiColourPicker : public QPushButton {
 public:
  explicit GuiColourPicker(QWidget* parent = nullptr);

  // 0x00BBGGRR, red in the lowest byte.
  ColourValue Colour() const { return colour_; }
  void SetColour(ColourValue colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Choose();

  ColourValue colour_ = 0;
};
