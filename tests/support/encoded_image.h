#pragma once
// A picture encoded by Qt into the bytes of a whole image file, for tests that need image bytes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "platform/win32/types.h"

inline ByteArray Encode(const QImage& image, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return ByteArray(data.begin(), data.end());
}
