#pragma once
// Replacing a file's whole content in one step: the bytes go to a new file beside the target,
// which is renamed over the target only once complete. A symbolic link at the target is itself
// replaced, never written through, so the file it points at (or would point at, when dangling)
// is never touched. A replaced regular file keeps its permissions; a new one gets the usual
// permissions for a new file.
#include <QString>
#include <cstddef>

// 0 when the file at path now holds exactly the size bytes at data; otherwise the system's error
// number (errno) of the step that failed, with the path holding what it held before.
int ReplaceFile(const QString& path, const void* data, std::size_t size);
