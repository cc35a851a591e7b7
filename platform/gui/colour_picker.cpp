/*
 * A button that paints its colour as a swatch and, when clicked, asks the current interaction
 * service for a new one.
 */
#include "platform/gui/colour_picker.h"

#include <QPainter>

#include "platform/gui/controls.h"
#include "platform/gui/interactions.h"

GuiColourPicker::GuiColourPicker(QWidget* parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, &GuiColourPicker::Choose);
}

void GuiColourPicker::SetColour(ColourValue colour) {
  // The top byte is dropped, so Colour() always reads 0x00BBGGRR.
  colour_ = colour & 0x00FFFFFF;
  update();
}

void GuiColourPicker::Choose() {
  // A cancelled dialog gives no value, and the colour stays.
  if (std::optional<ColourValue> chosen = Interactions().ChooseColour(colour_)) SetColour(*chosen);
}

void GuiColourPicker::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);  // the button's face and focus frame
  QPainter painter(this);
  const QRect swatch = rect().adjusted(5, 5, -6, -6);
  painter.fillRect(swatch, ToQColor(colour_));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(swatch);
}
