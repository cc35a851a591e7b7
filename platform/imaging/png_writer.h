#pragma once
// A PNG writer that favours speed: every row unfiltered, deflated at a chosen zlib level.
// Unfiltered rows cost nothing to write and inflate several times faster than libpng's
// per-row filters (Paeth, Average, ...), for files of about the same size on our pictures.
#include <QByteArray>
#include <QImage>

// The whole PNG file of image: 8 bits per channel, RGBA (colour type 6) when the image has an
// alpha channel and RGB (colour type 2) otherwise, not interlaced. level: zlib's 0 to 9.
// Empty for a null image.
QByteArray EncodeUnfilteredPng(const QImage& image, int level);
