#pragma once
// Colour reduction for palette formats (GIF): libimagequant chooses the palette from a sample of
// the picture, and a fast nearest-colour map with Floyd-Steinberg error diffusion assigns the
// pixels. Alpha is ignored: every pixel is taken as opaque.
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <vector>

struct QuantiseOptions {
  int maxColours = 256;    // 2 to 256
  // 0 maps each pixel to its nearest colour, 1 is full error diffusion. Half strength keeps
  // gradients free of bands and cost 0.7 dB of PSNR on photo-like frames; full cost 3 dB.
  float dithering = 0.5f;
};

struct QuantisedImage {
  // Opaque colours (0xFFRRGGBB); the count is a power of two from 2 to 256, as GIF colour
  // tables need: entries past the colours in use are black and never referenced.
  std::vector<QRgb> palette;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // width * height palette indices, top row first
  bool isNull() const { return palette.empty(); }
};

// A null result for a null image or a quantiser failure.
QuantisedImage QuantiseToPalette(const QImage& image, const QuantiseOptions& options = {});
