#pragma once
// Text helpers of the GUI run time.
#include "platform/win32/types.h"

// The text without the blanks (spaces and tabs) at both ends. Multi-byte characters of the ANSI
// code page never contain these byte values, so trimming bytes is safe.
Text TrimText(const Text& text);
