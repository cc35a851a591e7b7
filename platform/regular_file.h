#pragma once
// Opening a file for reading only when it is a regular file, for every reader of outside files.
#include <QString>

// A read-only descriptor of the file at path (links followed), owned by the caller; -1 when it
// cannot be opened or is no regular file. It is opened without blocking, so a named pipe is
// refused at once instead of waiting for a writer; devices and folders are refused as well.
int OpenRegularFile(const QString& path);
