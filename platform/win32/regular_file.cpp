#include "platform/win32/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

int OpenRegularFile(const QString& path, FileReadStatus* status, off_t* size) {
  FileReadStatus ignored;
  FileReadStatus& why = status != nullptr ? *status : ignored;
  why = FileReadStatus::Missing;
  if (path.isEmpty()) return -1;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = S_ISREG(info.st_mode) ? FileReadStatus::Unreadable : FileReadStatus::NotRegular;
    ::close(fd);
    return -1;
  }
  why = FileReadStatus::Ok;
  if (size != nullptr) *size = info.st_size;
  return fd;
}
