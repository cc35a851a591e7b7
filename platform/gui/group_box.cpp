#include "platform/gui/group_box.h"

#include <QPainter>

void GuiGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect titleArea(6, 0, title().isEmpty() ? 0 : metrics.horizontalAdvance(title()) + 4,
                        metrics.height());
  // An etched frame: a dark line with a light one just inside it, broken where the title is.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
  painter.setClipRegion(QRegion(rect()).subtracted(titleArea));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.translated(1, 1));
  painter.setClipping(false);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(titleArea, Qt::AlignCenter, title());
}
