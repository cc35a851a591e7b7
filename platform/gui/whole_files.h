#pragma once
// Whole-file reading and writing, file existence and attributes, and the program's folder.
// Paths are texts in the ANSI code page, joined with '/'.
#include <cstddef>
#include <cstdint>

#include "platform/win32/regular_file.h"
#include "platform/win32/status.h"
#include "platform/win32/types.h"

// Whether path names a file that can be read whole, and if not, why. Only regular files can: a
// FIFO or device is refused at once, without waiting on it or reading it. An empty path is Missing.
FileReadStatus CheckReadableFile(const Text& path);

// Done with the file's whole content in *bytes (none for an empty file), or failed with why: it
// is not there, is no regular file (see CheckReadableFile), or cannot be opened or read. *bytes
// is then empty.
Status ReadWholeFile(const Text& path, ByteArray* bytes);

// Creates or replaces the file so that it holds exactly bytes. The bytes go to a new file beside
// the target that replaces it only once complete: on failure the target is left as it was and the
// result is false. A symbolic link at the path is replaced itself, never written through.
bool WriteWholeFile(const Text& path, const std::uint8_t* bytes, std::size_t size);
inline bool WriteWholeFile(const Text& path, const ByteArray& bytes) {
  return WriteWholeFile(path, bytes.data(), bytes.size());
}

// Removes the file; true when no file is left at the path (also when there was none).
bool RemoveFile(const Text& path);

// True when something (a file or a folder) is there.
bool FileExists(const Text& path);

// File attributes as the program passes them (Windows values).
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;

// Sets the file's attributes. Read-only clears the write permissions; without it, the owner's
// write permission is given back. This platform has no hidden attribute (hiding a file would mean
// renaming it, which would break every later use of its name), so the hidden bit changes nothing.
// Other bits are ignored. False when the file is not there or its permissions cannot be changed.
bool SetFileAttributes(const Text& path, std::uint32_t attributes);

// The folder of the program's own file, without a trailing separator.
Text ProgramFolder();
