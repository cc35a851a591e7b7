#include "platform/image_loading.h"

#include <QBuffer>
#include <QImageReader>

// Placeholder until the imaging layer's own reader lands: Qt's readers only.
QImage DecodeImage(const std::uint8_t* data, std::size_t size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  return reader.read();
}

QImage DecodeImageFile(const QString& path) { return QImageReader(path).read(); }
