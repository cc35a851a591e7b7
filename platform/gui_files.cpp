#include "platform/gui_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/text.h"

ByteArray ReadWholeFile(const Text& path) {
  if (path.empty()) return {};  // names no file
  QFile file(AnsiToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Read straight into the result: an animation read back is tens of megabytes, and a second
  // buffer beside it would double the peak.
  ByteArray bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)));
  qint64 got = bytes.empty() ? 0 : file.read(reinterpret_cast<char*>(bytes.data()), file.size());
  if (got < 0) return {};
  bytes.resize(static_cast<std::size_t>(got));
  // The rest of a file that grew meanwhile, or all of one whose size is not known beforehand.
  char piece[64 * 1024];
  while ((got = file.read(piece, sizeof piece)) > 0) bytes.insert(bytes.end(), piece, piece + got);
  if (got < 0) return {};
  return bytes;
}

bool WriteWholeFile(const Text& path, const std::uint8_t* bytes, std::size_t length) {
  QSaveFile file(AnsiToQString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(length);
  if (file.write(reinterpret_cast<const char*>(bytes), size) != size) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool RemoveFile(const Text& path) {
  if (path.empty()) return true;  // names no file
  const QString name = AnsiToQString(path);
  return QFile::remove(name) || !QFileInfo::exists(name);
}

bool FileExists(const Text& path) { return QFileInfo::exists(AnsiToQString(path)); }

bool SetFileAttributes(const Text& path, std::uint32_t attributes) {
  QFile file(AnsiToQString(path));
  if (!file.exists()) return false;
  constexpr QFileDevice::Permissions kWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  QFileDevice::Permissions permissions = file.permissions();
  if (attributes & FILE_ATTRIBUTE_READONLY)
    permissions &= ~kWrite;
  else
    permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  return file.setPermissions(permissions);
}

Text ProgramFolder() { return QStringToAnsi(QCoreApplication::applicationDirPath()); }
