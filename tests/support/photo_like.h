#pragma once
// Pictures that quantise like the animated skin's frames: a photo-like material (smooth
// gradients, soft shapes, grain) at a quarter of the size, stretched smoothly to the frame's size
// as the composition stretches a source frame, with a hard-edged outline on top. Made in code so
// that tests and benchmarks need no photo files. And the PSNR between two pictures.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

inline QImage PhotoLikeMaterial(int width, int height, int seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Light varies widely, colour moderately, as in most photographs: a bluish sky over a
      // warm ground, with soft light and shade.
      const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      const double light = 130 + 70 * std::sin(3 * u + seed * 0.2) * std::cos(2.5 * v) - 40 * (v - 0.5);
      const double warm = v < 0.45 ? -25 : 20 + 10 * std::sin(7 * u + seed * 0.1);
      row[x] = qRgb(std::clamp(static_cast<int>(light + warm), 0, 255),
                    std::clamp(static_cast<int>(light + 0.3 * warm + 8 * std::sin(5 * v)), 0, 255),
                    std::clamp(static_cast<int>(light - warm), 0, 255));
    }
  }
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 6; ++i) {
    const QPointF centre(width * (0.15 + 0.14 * i) + seed * 3, height * (0.3 + 0.08 * ((i * 7 + seed) % 5)));
    QRadialGradient blob(centre, height * 0.25);
    blob.setColorAt(0, QColor::fromHsv((i * 60 + seed * 5) % 360, 120, 220, 180));
    blob.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(image.rect(), blob);
  }
  painter.end();
  // Grain: a cheap repeatable pseudo-random +-4 on each channel.
  std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      auto grain = [&](int c, int shift) { return std::clamp(c + static_cast<int>((state >> shift) % 9) - 4, 0, 255); };
      row[x] = qRgb(grain(qRed(row[x]), 0), grain(qGreen(row[x]), 8), grain(qBlue(row[x]), 16));
    }
  }
  return image;
}

inline QImage PhotoLikeFrame(int width, int height, int seed) {
  QImage image = PhotoLikeMaterial(std::max(1, width / 4), std::max(1, height / 4), seed)
                     .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setPen(QPen(QColor(250, 250, 240), 3));
  painter.drawRect(width / 10, height / 10, width / 3, height / 4);
  return image;
}

inline double Psnr(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size() || x.isNull()) return 0;
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int i = 0; i < x.width(); ++i) {
      const int dr = qRed(p[i]) - qRed(q[i]), dg = qGreen(p[i]) - qGreen(q[i]), db = qBlue(p[i]) - qBlue(q[i]);
      sum += dr * dr + dg * dg + db * db;
    }
  }
  const double mse = sum / (3.0 * x.width() * x.height());
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}
