/*
 * Opens a path read-only and accepts it only when fstat shows a regular file, then reads the whole
 * file into one buffer sized from that fstat size. ReadRegularFile builds on OpenRegularFile: the
 * descriptor goes into a FileDescriptor owner, so it is closed on every return, and the open
 * reason maps to a fixed failure text.
 */
#include "platform/win32/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/win32/owner.h"

int OpenRegularFile(const QString& path, FileReadStatus* status, off_t* size) {
  FileReadStatus ignored;
  // A null status is written to a local instead, so the steps below can set why unconditionally.
  FileReadStatus& why = status != nullptr ? *status : ignored;
  why = FileReadStatus::Missing;
  if (path.isEmpty()) return -1;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR counts as missing too: "a.txt/b", where a.txt is a file, names nothing. Any other
    // error, such as EACCES, is Unreadable.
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

Status ReadRegularFile(const QString& path, std::size_t limit, ByteArray* bytes) {
  // Cleared first, so every failure below leaves *bytes empty.
  bytes->clear();
  off_t size = 0;
  FileReadStatus opened = FileReadStatus::Ok;
  const FileDescriptor file(OpenRegularFile(path, &opened, &size));
  switch (opened) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::Missing: return Status::Failed("the file is not there");
    case FileReadStatus::NotRegular: return Status::Failed("it is not a regular file");
    case FileReadStatus::Unreadable: return Status::Failed("the file cannot be opened");
  }
  if (static_cast<std::uint64_t>(size) > limit) return Status::Failed("the file is too large");
  // One byte of room more shows a file that grew.
  const std::size_t room = limit < SIZE_MAX ? limit + 1 : limit;
  // One byte past the stat size: an unchanged 100-byte file fills 100 of 101 bytes, the next read
  // returns 0, and no resize happens.
  ByteArray content(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  for (;;) {
    // Growth goes in 64 KiB steps capped at room. With limit 10, a file that was 5 bytes but grew
    // to 20 fills 6 bytes, then 11, and 11 > 10 fails.
    if (got == content.size()) {
      if (got > limit) return Status::Failed("the file is too large");
      content.resize(std::min(content.size() + 64 * 1024, room));
    }
    const ssize_t n = ::read(file.get(), content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Failed("the file cannot be read");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit) return Status::Failed("the file is too large");
  // Trims to what was read, which is less than the stat size if the file shrank.
  content.resize(got);
  *bytes = std::move(content);
  return Status::Done();
}
