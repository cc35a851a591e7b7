#pragma once
// A PNG writer that favours speed: every row unfiltered, deflated at a chosen zlib level.
// Unfiltered rows cost nothing to write and inflate several times faster than libpng's
// per-row filters (Paeth, Average, ...), for files of about the same size on our pictures.
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/win32/status.h"

// The whole PNG file of image into *png: 8 bits per channel, RGBA (colour type 6) when the image
// has an alpha channel and RGB (colour type 2) otherwise, not interlaced. level: zlib's 0 to 9.
// Fails for a null image, one too large for a PNG chunk, or when zlib cannot compress the rows;
// *png is then empty.
Status EncodeUnfilteredPng(const QImage& image, int level, QByteArray* png);

// Level 0 in place: the exact size of image's PNG file with its rows stored (0 for a null
// image or one too large for a PNG chunk), and the writer that fills that many bytes at out.
// The file is made in one pass over the pixels, with no copy of the picture on the way.
std::size_t StoredPngSize(const QImage& image);
void WriteStoredPng(const QImage& image, std::uint8_t* out);
