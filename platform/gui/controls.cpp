/*
 * Converts between 0x00BBGGRR colour values and QColor, and sets a control's text colour and its
 * place.
 */
#include "platform/gui/controls.h"

// Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor ToQColor(ColourValue value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

ColourValue ToColourValue(const QColor& colour) {
  // toRgb comes first, so a colour given as HSV or CMYK still yields its red, green and blue.
  QColor rgb = colour.toRgb();
  return static_cast<ColourValue>(rgb.red()) | static_cast<ColourValue>(rgb.green()) << 8 |
         static_cast<ColourValue>(rgb.blue()) << 16;
}

void SetTextColour(QWidget& control, const QColor& colour) {
  QPalette palette = control.palette();
  // Styles take a group box's title and a label's or radio button's text from WindowText.
  palette.setColor(QPalette::WindowText, colour);
  control.setPalette(palette);
}

void PlaceControl(QWidget& control, QWidget& parent, int left, int top, int width, int height) {
  control.setParent(&parent);
  control.setGeometry(left, top, width, height);
}
