/*
 * Reduces an image to palette indices. QuantiseToPalette converts the image to RGB32 and has
 * ChoosePalette ask libimagequant for at most maxColours colours, chosen from a regular subsample.
 * Remap then gives every pixel an index by Floyd-Steinberg dithering, finding nearest colours
 * through a per-picture cell cache. The palette returned is padded with black to a power of two.
 */
#include "platform/quantiser.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// These deleters let unique_ptr free libimagequant's attribute, image and result objects on every
// early return.
struct LiqAttrFree {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct LiqImageFree {
  void operator()(liq_image* p) const { liq_image_destroy(p); }
};
struct LiqResultFree {
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
using LiqAttr = std::unique_ptr<liq_attr, LiqAttrFree>;
using LiqImage = std::unique_ptr<liq_image, LiqImageFree>;
using LiqResult = std::unique_ptr<liq_result, LiqResultFree>;

// The palette is chosen from at most this many pixels: a regular subsample of a large frame
// gives nearly the same palette at a fraction of the cost.
constexpr long kSamplePixels = 1L << 18;
constexpr int kSpeed = 8;

std::vector<liq_color> Subsample(const QImage& rgb, int& sampleWidth, int& sampleHeight) {
  int step = 1;
  while (static_cast<long>(rgb.width() / step) * (rgb.height() / step) > kSamplePixels) ++step;
  // A very narrow or short frame can reach width/step 0 before the product fits; max keeps one
  // column or row, read at 0.
  sampleWidth = std::max(1, rgb.width() / step);
  sampleHeight = std::max(1, rgb.height() / step);
  std::vector<liq_color> sample;
  sample.reserve(static_cast<size_t>(sampleWidth) * sampleHeight);
  for (int y = 0; y < sampleHeight; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y * step));
    for (int x = 0; x < sampleWidth; ++x) {
      const QRgb p = row[x * step];
      // Alpha is always 255, so every sample pixel is opaque.
      sample.push_back({static_cast<unsigned char>(qRed(p)), static_cast<unsigned char>(qGreen(p)),
                        static_cast<unsigned char>(qBlue(p)), 255});
    }
  }
  return sample;
}

std::vector<QRgb> ChoosePalette(const QImage& rgb, int maxColours) {
  int sampleWidth = 0;
  int sampleHeight = 0;
  std::vector<liq_color> sample = Subsample(rgb, sampleWidth, sampleHeight);
  LiqAttr attr(liq_attr_create());
  // Any setting that libimagequant refuses yields an empty palette, which QuantiseToPalette turns
  // into an empty result.
  if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK ||
      liq_set_speed(attr.get(), kSpeed) != LIQ_OK)
    return {};
  // libimagequant reads the pixels from sample in place, so sample must outlive image; it is
  // declared first, so it is destroyed last.
  LiqImage image(liq_image_create_rgba(attr.get(), sample.data(), sampleWidth, sampleHeight, 0));
  if (!image) return {};
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) return {};
  // From here result owns raw and frees it on return.
  LiqResult result(raw);
  const liq_palette* chosen = liq_get_palette(result.get());
  std::vector<QRgb> palette;
  for (unsigned i = 0; i < chosen->count; ++i)
    palette.push_back(qRgb(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
  return palette;
}

// Nearest palette colour by squared RGB distance, remembered per 6-bit-per-channel cell (the
// cell's centre decides), so that each cell is searched once per picture.
class NearestColour {
 public:
  // There is one cell for each 6-bit-per-channel triple (2^18 cells); -1 marks a cell not yet
  // searched.
  explicit NearestColour(const std::vector<QRgb>& palette) : palette_(palette), cells_(1 << 18, -1) {}

  int operator()(int r, int g, int b) {
    // For example, (13, 200, 7) falls in cell 3<<12 | 50<<6 | 1 and is searched at the centre (14,
    // 202, 6). Every colour in that cell then gets the same index.
    const int cell = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
    if (cells_[cell] < 0) cells_[cell] = static_cast<std::int16_t>(Search((r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2));
    return cells_[cell];
  }

 private:
  int Search(int r, int g, int b) const {
    int best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette_.size(); ++i) {
      const int dr = qRed(palette_[i]) - r;
      const int dg = qGreen(palette_[i]) - g;
      const int db = qBlue(palette_[i]) - b;
      const int distance = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index on ties.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<int>(i);
      }
    }
    return best;
  }

  // This is a reference, so the palette must outlive this object, as it does in Remap.
  const std::vector<QRgb>& palette_;
  // int16 holds every index up to 255 as well as the -1 marker.
  std::vector<std::int16_t> cells_;
};

// Floyd-Steinberg error diffusion on alternating row directions; strength 0..256.
void Remap(const QImage& rgb, const std::vector<QRgb>& palette, int strength, std::uint8_t* out) {
  const int width = rgb.width();
  NearestColour nearest(palette);
  // Errors in sixteenths, three channels per pixel, one guard pixel on each side.
  std::vector<int> current((width + 2) * 3, 0);
  std::vector<int> next((width + 2) * 3, 0);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint8_t* outRow = out + static_cast<size_t>(y) * width;
    // Even rows run left to right and odd rows right to left.
    const bool forward = (y & 1) == 0;
    const int step = forward ? 1 : -1;
    std::fill(next.begin(), next.end(), 0);
    for (int i = 0; i < width; ++i) {
      const int x = forward ? i : width - 1 - i;
      int* here = &current[(x + 1) * 3];
      // The shift divides by 16 sixteenths and by 256 strength. At strength 256, an error of 16
      // spread ahead (112 sixteenths) adds 7 levels; at strength 128 it adds 3.
      const int wanted[3] = {std::clamp(qRed(row[x]) + ((here[0] * strength) >> 12), 0, 255),
                             std::clamp(qGreen(row[x]) + ((here[1] * strength) >> 12), 0, 255),
                             std::clamp(qBlue(row[x]) + ((here[2] * strength) >> 12), 0, 255)};
      const int index = nearest(wanted[0], wanted[1], wanted[2]);
      outRow[x] = static_cast<std::uint8_t>(index);
      // With strength 0 no error is ever added, so each pixel maps straight to its nearest colour.
      if (strength == 0) continue;
      const QRgb got = palette[index];
      const int error[3] = {wanted[0] - qRed(got), wanted[1] - qGreen(got), wanted[2] - qBlue(got)};
      // The guard slots at 0 and width+1 absorb error pushed off either end of the row.
      int* ahead = &current[(x + 1 + step) * 3];
      int* belowBehind = &next[(x + 1 - step) * 3];
      int* below = &next[(x + 1) * 3];
      int* belowAhead = &next[(x + 1 + step) * 3];
      for (int c = 0; c < 3; ++c) {
        ahead[c] += error[c] * 7;
        belowBehind[c] += error[c] * 3;
        below[c] += error[c] * 5;
        belowAhead[c] += error[c];
      }
    }
    // After the swap, the errors pushed below become the next row's current errors.
    current.swap(next);
  }
}

}  // namespace

QuantisedImage QuantiseToPalette(const QImage& image, const QuantiseOptions& options) {
  // maxColours outside 2..256 gives an empty result.
  if (image.isNull() || options.maxColours < 2 || options.maxColours > 256) return {};
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return {};
  std::vector<QRgb> palette = ChoosePalette(rgb, options.maxColours);
  if (palette.empty()) return {};
  QuantisedImage result;
  result.width = rgb.width();
  result.height = rgb.height();
  result.indices.resize(static_cast<size_t>(result.width) * result.height);
  // For example, a dithering of 0.5 gives a strength of 128.
  const int strength = static_cast<int>(std::lround(std::clamp(options.dithering, 0.0f, 1.0f) * 256));
  Remap(rgb, palette, strength, result.indices.data());
  // The padding works like this: 5 colours become 8 entries, and 2 colours stay at 2.
  size_t size = 2;
  while (size < palette.size()) size *= 2;
  palette.resize(size, qRgb(0, 0, 0));
  result.palette = std::move(palette);
  return result;
}
