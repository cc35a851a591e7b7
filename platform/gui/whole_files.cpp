#include "platform/gui/whole_files.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/win32/code_pages.h"
#include "platform/win32/file_replacement.h"
#include "platform/win32/owner.h"
#include "platform/win32/regular_file.h"

FileReadStatus CheckReadableFile(const Text& path) {
  FileReadStatus status;
  const FileDescriptor file(OpenRegularFile(AnsiToQString(path), &status));
  return status;
}

Status ReadWholeFile(const Text& path, ByteArray* bytes) {
  bytes->clear();
  off_t size = 0;
  FileReadStatus opened = FileReadStatus::Ok;
  const FileDescriptor file(OpenRegularFile(AnsiToQString(path), &opened, &size));
  switch (opened) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::Missing: return Status::Failed("the file is not there");
    case FileReadStatus::NotRegular: return Status::Failed("it is not a regular file");
    case FileReadStatus::Unreadable: return Status::Failed("the file cannot be opened");
  }
  // Read straight into the result: an animation read back is tens of megabytes, and a second
  // buffer beside it would double the peak. One byte of room more shows a file that grew.
  ByteArray content(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == content.size()) content.resize(content.size() + 64 * 1024);
    const ssize_t n = read(file.get(), content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Failed("the file cannot be read");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  content.resize(got);
  *bytes = std::move(content);
  return Status::Done();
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
