#pragma once
// Decoding whole image files held in memory or on disk, for the imaging layer and the picture
// box alike: every format Qt reads (with Qt's allocation limit), plus the program's own BMP file
// image whose information header is 44 bytes long, which Qt refuses.
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

// A null image when the bytes hold no picture that can be decoded.
QImage DecodeImage(const std::uint8_t* data, std::size_t size);
QImage DecodeImageFile(const QString& path);
