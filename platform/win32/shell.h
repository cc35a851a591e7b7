#pragma once
// The shell's folder service.
#include "platform/win32/types.h"

// Special folder 9: the program's per-user cache folder ($XDG_CACHE_HOME or ~/.cache, then
// "marvoli"), made private (0700) and returned with a trailing '/'. The empty text for any other
// number, and when the folder cannot be made or belongs to someone else.
constexpr int kCacheFolder = 9;
Text SpecialFolderPath(int folder);
