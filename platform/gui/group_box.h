#pragma once
// A frame with a title that holds other controls, drawn the classic way: the frame's top line
// runs through the middle of the title, so that controls placed a few pixels below the box's
// top sit inside the frame. The title takes the box's text colour (WindowText).
#include <QGroupBox>

class GuiGroupBox : public QGroupBox {
 public:
  explicit GuiGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
