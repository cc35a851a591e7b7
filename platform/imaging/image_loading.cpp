#include "platform/imaging/image_loading.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "platform/imaging/bmp_reader.h"
#include "platform/win32/regular_file.h"

namespace {

// Encoders write a handful of scans, a few dozen at most for a finely stepped progressive
// picture; every scan costs the decoder another pass over the picture, so a file of thousands of
// empty scans would stall it for seconds to minutes.
constexpr int kMaxJpegScans = 256;

// Counts the start-of-scan markers of a JPEG by walking its marker segments, the entropy-coded
// data between them byte by byte, up to the end-of-image marker. Nothing is decoded.
bool HasTooManyJpegScans(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
  int scans = 0;
  for (std::size_t at = 2; at + 1 < size;) {
    if (data[at] != 0xFF || data[at + 1] == 0xFF) {  // scan data, or fill before a marker
      ++at;
      continue;
    }
    const std::uint8_t marker = data[at + 1];
    at += 2;
    if (marker == 0xD9) break;  // end of image
    // A stuffed zero, a restart marker or TEM: no segment follows.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xDA && ++scans > kMaxJpegScans) return true;
    if (at + 2 > size) break;
    at += static_cast<std::size_t>(data[at] << 8 | data[at + 1]);  // the length counts itself
  }
  return false;
}

}  // namespace

QImage DecodeImage(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return QImage();
  if (std::optional<QImage> bmp = ReadUncompressedBmp(data, size)) return *bmp;
  if (HasTooManyJpegScans(data, size)) return QImage();
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return QImage();
  // The format comes from the content alone; Qt's allocation limit stays in force.
  QImageReader reader(&buffer);
  return reader.read();
}

QImage DecodeImageFile(const QString& path) {
  // Only regular files: a folder, a device or a pipe holds no picture (and could hang a read).
  const int fd = OpenRegularFile(path);
  if (fd < 0) return QImage();
  QFile file;  // owns the descriptor once open
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return QImage();
  }
  if (file.size() == 0) return QImage();
  // Mapped, not read: a huge file costs no memory until a reader touches its bytes.
  const uchar* bytes = file.map(0, file.size());
  if (bytes == nullptr) return QImage();
  return DecodeImage(bytes, static_cast<std::size_t>(file.size()));
}
