#include "platform/image_loading.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "platform/bmp_reader.h"

QImage DecodeImage(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return QImage();
  if (std::optional<QImage> bmp = ReadUncompressedBmp(data, size)) return *bmp;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return QImage();
  // The format comes from the content alone; Qt's allocation limit stays in force.
  QImageReader reader(&buffer);
  return reader.read();
}

QImage DecodeImageFile(const QString& path) {
  // Only regular files: a directory, a device or a pipe holds no picture (and could hang a read).
  if (!QFileInfo(path).isFile()) return QImage();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return QImage();
  // Mapped, not read: a huge file costs no memory until a reader touches its bytes.
  const uchar* bytes = file.map(0, file.size());
  if (bytes == nullptr) return QImage();
  return DecodeImage(bytes, static_cast<std::size_t>(file.size()));
}
