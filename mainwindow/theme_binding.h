#pragma once
// The program's binding of the theme library: the loader (platform/theme/loader.h) bound to the
// library's bytes that the program carries.
#include "platform/theme/loader.h"

// At its first call, loads the built-in library from memory and keeps it, or keeps the failure,
// for the rest of the process; then passes the call on (kThemeLibraryNotLoaded when nothing could
// be bound).
int SkinH_AttachRes(const unsigned char* data, int size, const char* password, int, int, int);
