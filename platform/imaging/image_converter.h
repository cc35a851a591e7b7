#pragma once
// The image-format converter: re-encodes a picture file into the format that the target's file
// name asks for. The static skin goes through it to become a real JPEG file.
#include "platform/win32/types.h"

// Decodes the picture at source (any format the image loader reads, whatever its file name
// says) and writes it to target in the format that target's extension names, case ignored:
//   ".jpg" / ".jpeg"  JPEG, at jpegQuality: 0 to 100; above 100 counts as 100 (best quality);
//                     below 0 means the JPEG writer's own default quality
//   ".png"            PNG       ".bmp"  BMP       ".tif" / ".tiff"  TIFF
// Any other extension, ".gif" included (no GIF writer here), fails. jpegQuality plays no part
// for the formats other than JPEG.
//
// replaceExisting false refuses a target that already exists (tested before writing, so a file
// that appears meanwhile may still be replaced). reservedFlag and reservedNumber have no meaning
// yet and must be false and 0; any other value fails.
//
// The target is written through a temporary file in its own folder that replaces it only once
// complete, so a failed conversion leaves the target as it was (or absent); a symbolic link there
// is replaced itself, never written through (platform/file_replacement.h). Source and target
// may be the same file: the picture is decoded in full before anything is written. A new target
// gets the usual permissions for a new file; a replaced one keeps its own.
//
// Paths are texts in the ANSI code page. Returns true when the target was written; false, with
// the target untouched, for bad values, an extension without a writer, a source that cannot be
// read or decoded (missing, a folder, no picture), an existing target that must not be replaced,
// or a target folder that cannot be written.
bool ConvertImageFile(const Text& source, const Text& target, bool reservedFlag, int jpegQuality,
                      bool replaceExisting, int reservedNumber);
