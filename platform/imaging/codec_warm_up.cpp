#include "platform/imaging/codec_warm_up.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "platform/imaging/image_loading.h"

void WarmImageCodecs() {
  QImage sample(16, 16, QImage::Format_RGB32);
  sample.fill(Qt::gray);
  // JPEG and PNG: the formats of the materials, the portrait, the overlay and the still skin.
  for (const char* format : {"jpeg", "png"}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, format).write(sample)) continue;
    DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
  }
}
