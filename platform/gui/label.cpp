#include "platform/gui/label.h"

#include <QPainter>
#include <cmath>

namespace {
// The ideographs of a CJK font fill the em from 0.88 em above the baseline to 0.12 em below it.
constexpr double kFirstBaseline = 0.92;  // in em, from the label's top
constexpr double kLineStep = 7.0 / 6.0;  // in em
}  // namespace

GuiTransparentLabel::GuiTransparentLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAutoFillBackground(false);
}

void GuiTransparentLabel::SetText(const QString& text) {
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setText(lines);
}

int GuiTransparentLabel::LineStep() const {
  return static_cast<int>(std::lround(QFontInfo(font()).pixelSize() * kLineStep));
}

void GuiTransparentLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QFontMetricsF metrics(font());
  double baseline = std::round(QFontInfo(font()).pixelSize() * kFirstBaseline);
  for (const QString& line : text().split(u'\n')) {
    // Only the ink has to fit: full-width punctuation ends in blank space.
    const double inkWidth = metrics.tightBoundingRect(line).right();
    painter.save();
    if (inkWidth > width()) painter.scale(width() / inkWidth, 1.0);
    painter.drawText(QPointF(0, baseline), line);
    painter.restore();
    baseline += LineStep();
  }
}
