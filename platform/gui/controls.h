#pragma once
// The controls of the GUI run time, as a form places them: each is a Qt widget that its form
// positions in pixels relative to its parent (the window's client area or a group box).
#include <QColor>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gui/colour_picker.h"
#include "platform/gui/edit_box.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/group_box.h"
#include "platform/gui/label.h"
#include "platform/gui/picture_box.h"
#include "platform/win32/types.h"

// A push button with a text and a clicked event.
using GuiButton = QPushButton;
// The radio buttons that share a parent (a group box) form one group: exactly one is selected.
using GuiRadioButton = QRadioButton;

// A colour value (0x00BBGGRR, red in the lowest byte) and Qt's colours; the top byte is ignored.
QColor ToQColor(ColourValue value);
ColourValue ToColourValue(const QColor& colour);

// The colour of a control's own text: a label's text, a radio button's text, a group box's title.
void SetTextColour(QWidget& control, const QColor& colour);

// Places a control in its parent, left and top relative to the parent's top-left corner.
void PlaceControl(QWidget& control, QWidget& parent, int left, int top, int width, int height);
