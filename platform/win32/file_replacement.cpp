#include "platform/win32/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace {

// Creates a file of a fresh name beside target; the descriptor, or -1 with errno set.
int CreateBeside(const QByteArray& target, QByteArray* name) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    *name = target + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
    // O_EXCL also refuses a symbolic link planted under that name.
    const int fd = open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;  // EFBIG under a file-size limit, ENOSPC, ...
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int ReplaceFile(const QString& path, const void* data, std::size_t size) {
  if (path.isEmpty()) return ENOENT;
  const QByteArray target = QFile::encodeName(path);
  struct stat existing {};
  const bool keepMode = lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);

  QByteArray temporary;
  const int fd = CreateBeside(target, &temporary);
  if (fd < 0) return errno != 0 ? errno : EEXIST;
  int error = keepMode && fchmod(fd, existing.st_mode & 07777) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, static_cast<const char*>(data), size);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  // rename() replaces a link itself, not what it points at.
  if (error == 0 && std::rename(temporary.constData(), target.constData()) != 0) error = errno;
  if (error != 0) unlink(temporary.constData());
  return error;
}
