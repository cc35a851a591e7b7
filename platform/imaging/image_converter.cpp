#include "platform/imaging/image_converter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>

#include "platform/imaging/image_loading.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/file_replacement.h"

namespace {

// The Qt writer for a target file name, or nothing when the extension names no writable format.
QByteArray WriterFormatFor(const QString& target) {
  const QString suffix = QFileInfo(target).suffix().toLower();
  if (suffix == u"jpg" || suffix == u"jpeg") return "jpeg";
  if (suffix == u"png") return "png";
  if (suffix == u"bmp") return "bmp";
  if (suffix == u"tif" || suffix == u"tiff") return "tiff";
  return {};
}

}  // namespace

bool ConvertImageFile(const Text& source, const Text& target, bool reservedFlag, int jpegQuality,
                      bool replaceExisting, int reservedNumber) {
  if (reservedFlag || reservedNumber != 0 || source.empty() || target.empty()) return false;
  const QString targetPath = AnsiToQString(target);
  const QByteArray format = WriterFormatFor(targetPath);
  if (format.isEmpty()) return false;
  if (!replaceExisting && QFileInfo::exists(targetPath)) return false;

  // Decoded in full first, so that converting a file into itself reads the old bytes only.
  const QImage image = DecodeImageFile(AnsiToQString(source));
  if (image.isNull()) return false;

  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (format == "jpeg" && jpegQuality >= 0) writer.setQuality(std::min(jpegQuality, 100));
  return writer.write(image) &&
         ReplaceFile(targetPath, encoded.constData(), static_cast<std::size_t>(encoded.size())) == 0;
}
