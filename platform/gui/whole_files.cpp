/*
 * Whole-file operations on ANSI paths: each function converts the path to a QString and passes it
 * to Qt or to the regular-file helpers, and no state is shared between calls.
 */
#include "platform/gui/whole_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/win32/code_pages.h"
#include "platform/win32/file_replacement.h"
#include "platform/win32/owner.h"
#include "platform/win32/regular_file.h"

FileReadStatus CheckReadableFile(const Text& path) {
  FileReadStatus status;
  // Opening is the check itself: only the status is returned, and the descriptor goes out of scope
  // when the function returns.
  const FileDescriptor file(OpenRegularFile(AnsiToQString(path), &status));
  return status;
}

Status ReadWholeFile(const Text& path, ByteArray* bytes) {
  return ReadRegularFile(AnsiToQString(path), SIZE_MAX, bytes);
}

bool WriteWholeFile(const Text& path, const std::uint8_t* bytes, std::size_t size) {
  return ReplaceFile(AnsiToQString(path), bytes, size) == 0;
}

bool RemoveFile(const Text& path) {
  if (path.empty()) return true;  // names no file
  const QString name = AnsiToQString(path);
  // A failed remove still counts as success when nothing is at the path, for example when the file
  // was already gone.
  return QFile::remove(name) || !QFileInfo::exists(name);
}

bool FileExists(const Text& path) { return QFileInfo::exists(AnsiToQString(path)); }

bool SetFileAttributes(const Text& path, std::uint32_t attributes) {
  QFile file(AnsiToQString(path));
  if (!file.exists()) return false;
  constexpr QFileDevice::Permissions kWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  QFileDevice::Permissions permissions = file.permissions();
  // Read-only clears write for everyone, but clearing it gives back only the owner's write, so
  // group and other stay as they were.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    permissions &= ~kWrite;
  else
    permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  return file.setPermissions(permissions);
}

Text ProgramFolder() { return QStringToAnsi(QCoreApplication::applicationDirPath()); }
