#pragma once
// Re-encoding image bytes with one of the built-in image encoders, and the text conversion
// that prepares an encoder's class-identifier text for parsing.
#include "platform/types.h"

// The UTF-16LE form of text read as code page 936 (not the ANSI code page: the class-identifier
// texts are plain code page 936), ending with the two-byte zero terminator unless
// dropTerminator. The text counts up to its first zero byte. The empty text, and a text the
// conversion cannot take, give an empty array whatever the flag.
ByteArray ToWideTextCp936(const Text& text, bool dropTerminator = false);
