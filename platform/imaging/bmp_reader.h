#pragma once
// Our own reader for uncompressed BMP files at 16, 24 and 32 bits per pixel: the program's BMP
// file image (an information header of 44 bytes, which Qt refuses) and the 124-byte, top-down,
// alpha-masked frames of the GIF decoder among them.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <optional>

// Nothing when the bytes are not a BMP of a kind this reader takes (another reader may try);
// otherwise the picture, or a null image when the file is malformed or too large to allocate.
std::optional<QImage> ReadUncompressedBmp(const std::uint8_t* data, std::size_t size);
