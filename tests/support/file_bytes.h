#pragma once
// A file's whole content for comparing with what a test expects: none when it cannot be read,
// which such a comparison then shows.
#include "platform/gui/whole_files.h"

inline ByteArray FileBytes(const Text& path) {
  ByteArray bytes;
  static_cast<void>(ReadWholeFile(path, &bytes));
  return bytes;
}
