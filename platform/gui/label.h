#pragma once
// A static text drawn without a background of its own, in its own text colour (WindowText).
// Line breaks are written "\r\n" in the program's texts; each one starts a new line, so
// "a\r\n\r\nb" shows three lines with an empty one between. Lines are set compactly, as classic
// labels are (the CJK font's own line height, about 1.45 em, leaves no room for the three lines
// that the form's boxes hold), and a line wider than the label is narrowed to fit rather than
// cut off.
#include <QLabel>

class GuiTransparentLabel : public QLabel {
 public:
  explicit GuiTransparentLabel(QWidget* parent = nullptr);

  void SetText(const QString& text);
  // The distance between two lines' baselines, in pixels.
  int LineStep() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
