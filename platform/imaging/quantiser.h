#pragma once
// Colour reduction for palette formats (GIF): libimagequant chooses the palette from a sample of
// the picture, a few rounds of k-means over the sample refine it, and a fast nearest-colour map
// with Floyd-Steinberg error diffusion assigns the pixels. Alpha is ignored: every pixel is taken
// as opaque.
//
// Frames of an animation share part of their palettes, so that what does not move looks the same
// in every frame: colours that fill flat areas (text strokes, panels) are kept exactly wherever
// they occur, and a pixel equal to the same pixel in the frame before or after is mapped without
// error diffusion to the nearest shared colour, which gives equal pixels equal colours in both.
#include <QImage>
#include <QRgb>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/status.h"

struct QuantiseOptions {
  int maxColours = 256;    // 2 to 256
  // 0 maps each pixel to its nearest colour, 1 is full error diffusion. Half strength keeps
  // gradients free of bands and cost 0.7 dB of PSNR on photo-like frames; full cost 3 dB.
  float dithering = 0.5f;
};

struct QuantisedImage {
  // Done, or why there is no picture: the fields below are then empty.
  Status status = Status::Done();
  // Opaque colours (0xFFRRGGBB); the count is a power of two from 2 to 256, as GIF colour
  // tables need: entries past the colours in use are black and never referenced.
  std::vector<QRgb> palette;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // width * height palette indices, top row first
};

// The colours that every frame of an animation holds first in its palette, in this order: the
// exact colours (each pixel of one of them is written as that colour, not dithered), then the
// colours of the still parts.
struct SharedPalette {
  std::vector<QRgb> colours;  // opaque, at most 192
  std::size_t exactCount = 0;
  // Where the colours of the still parts were chosen for: 1 for each pixel of a first frame of
  // size x size that was still there. Such a pixel, when still, always takes a shared colour.
  QSize size;
  std::vector<std::uint8_t> chosenFor;
};

// The shared colours of an animation, from its first two frames (second may be null, or of
// another size: then the first frame alone gives its flat colours and no still part). The still
// parts are the pixels equal in both; their frequent flat colours become exact colours and the
// rest of them get colours in proportion to their share of the picture. Nothing here fails the
// animation: when libimagequant refuses the still parts' colours, the exact colours alone are
// shared and each frame chooses the rest of its palette itself.
SharedPalette ChooseSharedPalette(const QImage& first, const QImage& second);

// One frame: pixels equal to the same pixel of before or after (either may be null; a picture of
// another size counts as null) are still. The palette is shared's colours followed by colours
// chosen for the rest of the frame. The result's status says why it failed (a null image, a
// colour count out of range, memory, or libimagequant's reason).
QuantisedImage QuantiseFrame(const QImage& image, const QImage& before, const QImage& after,
                             const SharedPalette& shared, const QuantiseOptions& options = {});

// A picture on its own: QuantiseFrame without neighbours or shared colours.
QuantisedImage QuantiseToPalette(const QImage& image, const QuantiseOptions& options = {});
