#pragma once
// Pictures decoded from bytes held in memory, remembered for the next decoding of the same
// bytes: a composition draws the same built-in artwork on every frame and every skin. Keyed by
// the bytes' content (length, hash, then compared byte for byte), so a hit can never be stale.
#include <QImage>
#include <cstddef>
#include <cstdint>

// DecodeImage(data, size), from the cache when these bytes were decoded lately. Uncompressed BMP
// file images are never kept: they decode as fast as they copy, and are a new frame each time.
// The result shares its pixels with the cache until either side writes to them.
QImage DecodeImageCached(const std::uint8_t* data, std::size_t size);
