#pragma once
// What tests of composed skins compare pixels with: the built-in overlay and a colour tolerance.
#include <QColor>
#include <QImage>
#include <cstdlib>

#include "assets/overlay.h"

inline const QImage& Overlay() {
  static const QImage overlay = QImage::fromData(assets::OverlayPng().data(),
                                                 static_cast<int>(assets::OverlayPng().size()));
  return overlay;
}

inline bool Near(QRgb a, QColor b, int tolerance = 12) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}
