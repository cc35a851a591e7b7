#include "platform/gui/whole_files.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/win32/owner.h"
#include "platform/win32/file_replacement.h"
#include "platform/win32/regular_file.h"
#include "platform/win32/code_pages.h"

FileReadStatus CheckReadableFile(const Text& path) {
  FileReadStatus status;
  const FileDescriptor file(OpenRegularFile(AnsiToQString(path), &status));
  return status;
}

ByteArray ReadWholeFile(const Text& path) {
  off_t size = 0;
  const FileDescriptor file(OpenRegularFile(AnsiToQString(path), nullptr, &size));
  if (file.get() < 0) return {};
  // Read straight into the result: an animation read back is tens of megabytes, and a second
  // buffer beside it would double the peak. One byte of room more shows a file that grew.
  ByteArray bytes(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() + 64 * 1024);
    const ssize_t n = read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool WriteWholeFile(const Text& path, const std::uint8_t* bytes, std::size_t size) {
  return ReplaceFile(AnsiToQString(path), bytes, size) == 0;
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
