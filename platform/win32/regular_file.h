#pragma once
// Opening a file for reading only when it is a regular file, for every reader of outside files.
#include <sys/types.h>

#include <QString>

// Whether a path names a file that can be read, and if not, why.
enum class FileReadStatus {
  Ok,
  Missing,     // nothing there (or the path is empty)
  NotRegular,  // a folder, FIFO, device, ...
  Unreadable,  // no permission, or another failure to open or read
};

// A read-only descriptor of the file at path (links followed), owned by the caller; -1 when it
// cannot be opened or is no regular file, with the reason in *status when status is given, and
// the file's size in *size on success. It is opened without blocking, so a named pipe is refused
// at once instead of waiting for a writer; devices and folders are refused as well.
int OpenRegularFile(const QString& path, FileReadStatus* status = nullptr, off_t* size = nullptr);
