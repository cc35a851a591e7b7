#pragma once
// The format of image bytes by their signature, for Qt's reader: given the format, it loads that
// one codec (or none, for PNG and BMP, which Qt has built in) instead of loading every image
// plugin installed, with its libraries, to ask each whether it can read the bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

// "jpeg", "png", "gif", "bmp" or "tiff"; empty when the signature is none of these (the reader
// then finds the format itself, as it does for any bytes).
QByteArray ImageFormatHint(const std::uint8_t* data, std::size_t size);
