#pragma once
// Opening a file for reading only when it is a regular file, for every reader of outside files.
#include <sys/types.h>

#include <QString>
#include <cstddef>

#include "platform/win32/status.h"
#include "platform/win32/types.h"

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

// The whole regular file at path into *bytes (opened as above), read straight into place: an
// animation read back is tens of megabytes, and a second buffer beside it would double the peak.
// Fails, with *bytes empty, when the file cannot be opened or read or holds more than limit bytes
// (also when it grows past them while being read).
Status ReadRegularFile(const QString& path, std::size_t limit, ByteArray* bytes);
