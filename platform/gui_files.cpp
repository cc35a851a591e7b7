#include "platform/gui_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/text.h"

ByteArray ReadWholeFile(const Text& path) {
  if (path.empty()) return {};  // names no file
  QFile file(AnsiToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) return {};
  return ByteArray(content.begin(), content.end());
}

bool WriteWholeFile(const Text& path, const ByteArray& bytes) {
  QSaveFile file(AnsiToQString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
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
