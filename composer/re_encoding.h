#pragma once
// Re-encoding image bytes with one of the built-in image encoders, and the text conversion
// that prepares an encoder's class-identifier text for parsing.
#include "platform/win32/types.h"

// The UTF-16LE form of text read as code page 936 (not the ANSI code page: the class-identifier
// texts are plain code page 936), ending with the two-byte zero terminator unless
// dropTerminator. The text counts up to its first zero byte. The empty text, and a text the
// conversion cannot take, give an empty array whatever the flag.
ByteArray ToWideTextCp936(const Text& text, bool dropTerminator = false);

// Re-encodes image bytes (any picture the imaging layer reads) with built-in encoder
// encoderNumber: 1 BMP, 2 JPEG, 3 GIF, 4 TIFF, 5 PNG, each with its defaults.
// Result 1: outputBytes hold the encoded file, which has also replaced the file at outputPath
// (the path exactly as given) unless the path is blank (empty, or only spaces and tabs).
// Result 0: another number, bytes that hold no picture, an encoder that wrote nothing, or a file
// that could not be written; outputBytes and the file at outputPath are then left as they were.
// Each call runs an imaging start-up of its own, nested in the process-wide one, which keeps
// running.
int ConvertImageBytes(const ByteArray& imageBytes, int encoderNumber, const Text& outputPath,
                      ByteArray& outputBytes);
// The same without handing the encoded bytes back; a path left out writes no file.
int ConvertImageBytes(const ByteArray& imageBytes, int encoderNumber,
                      const Text& outputPath = Text());
