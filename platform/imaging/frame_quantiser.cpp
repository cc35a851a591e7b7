// Reducing one frame (quantiser.h): its own colours chosen beside the shared ones, then every
// pixel mapped to the palette with error diffusion, still and exact-colour pixels on their own.
#include "platform/imaging/quantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/imaging/palette_choice.h"

using namespace quantising;

namespace {

// A still pixel keeps to the shared colours only when one lies this near (squared RGB distance,
// about 20 levels a channel): a region that stands still only later in an animation may have
// colours the shared part does not cover, and those look better dithered with the frame's own.
constexpr int kStillReach = 3 * 20 * 20;

// Nearest palette colour by squared RGB distance for the centre of the wanted colour's 7-bit-per-
// channel cell (6 bits lost 0.06 dB on the benchmark's skins), remembered in a small
// direct-mapped cache of cells: a table of every cell would be megabytes per busy worker. A third
// of a dithered frame's pixels miss the cache; boxes of 8 levels a channel keep their search short.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<QRgb>& palette) : slots_(kSlots, kEmpty), search_(palette, 3) {}

  int operator()(int r, int g, int b) {
    const std::uint32_t cell = static_cast<std::uint32_t>((r >> 1) << 14 | (g >> 1) << 7 | (b >> 1));
    std::uint32_t& slot = slots_[(cell * 2654435761u) >> (32 - kSlotBits)];
    if ((slot >> 8) != cell || slot == kEmpty)
      slot = cell << 8 | static_cast<std::uint32_t>(search_.Nearest(r | 1, g | 1, b | 1));
    return static_cast<int>(slot & 0xFF);
  }

 private:
  static constexpr int kSlotBits = 16;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no cell reaches it: cells have 21 bits

  std::vector<std::uint32_t> slots_;  // the cell above 8 bits, its palette index below
  PaletteSearch search_;
};

// The error carried into a pixel, limited so that noise and hard edges do not send streaks of
// wrong colours across the picture (full strength lost 3 dB without the limit).
int Carried(int sixteenths, int strength) {
  constexpr int kLimit = 16;
  return std::clamp((sixteenths * strength) >> 12, -kLimit, kLimit);
}

// Which pixels a frame maps to its shared colours on their own: those of an exact colour, and
// still pixels with a shared colour near enough. The index depends on the pixel's colour alone,
// so equal still pixels of two frames get the same colour.
class SharedMapping {
 public:
  SharedMapping(const SharedPalette& shared, const QImage& rgb, const Neighbours& neighbours)
      : shared_(shared), exact_(shared.colours, shared.exactCount), nearest_(shared.colours),
        still_(neighbours.Any() && !shared.colours.empty()),
        chosenFor_(shared.size == rgb.size() && !shared.chosenFor.empty() ? shared.chosenFor.data() : nullptr),
        width_(rgb.width()) {}

  // The shared index of the pixel at x, y, or -1 when it is left to the frame's own colours.
  int operator()(QRgb pixel, const Neighbours::Row& around, int x, int y) {
    const int exact = exact_.Find(pixel);
    if (exact >= 0 || !still_ || !around.Still(x, pixel)) return exact;
    const int index = nearest_(qRed(pixel), qGreen(pixel), qBlue(pixel));
    const bool chosenFor = chosenFor_ && chosenFor_[static_cast<size_t>(y) * width_ + x];
    return chosenFor || Distance(shared_.colours[static_cast<size_t>(index)], pixel) <= kStillReach ? index : -1;
  }

 private:
  const SharedPalette& shared_;
  const ExactColours exact_;
  NearestColour nearest_;
  const bool still_;
  const std::uint8_t* chosenFor_;
  const int width_;
};

// Floyd-Steinberg error diffusion on alternating row directions; strength 0..256. Pixels of an
// exact colour, and still pixels near a shared colour, are mapped on their own: they neither take
// nor pass on error, so that noise of moving parts does not reach them.
void Remap(const QImage& rgb, const std::vector<QRgb>& palette, SharedMapping& shared, const Neighbours& neighbours,
           int strength, std::uint8_t* out) {
  const int width = rgb.width();
  NearestColour nearest(palette);
  // Errors in sixteenths, three channels per pixel, one guard pixel on each side.
  std::vector<int> current((width + 2) * 3, 0);
  std::vector<int> next((width + 2) * 3, 0);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    const Neighbours::Row around = neighbours.At(y);
    std::uint8_t* outRow = out + static_cast<size_t>(y) * width;
    const bool forward = (y & 1) == 0;
    const int step = forward ? 1 : -1;
    std::fill(next.begin(), next.end(), 0);
    for (int i = 0; i < width; ++i) {
      const int x = forward ? i : width - 1 - i;
      const int own = shared(row[x], around, x, y);
      if (own >= 0) {
        outRow[x] = static_cast<std::uint8_t>(own);
        continue;
      }
      int* here = &current[(x + 1) * 3];
      const int wanted[3] = {std::clamp(qRed(row[x]) + Carried(here[0], strength), 0, 255),
                             std::clamp(qGreen(row[x]) + Carried(here[1], strength), 0, 255),
                             std::clamp(qBlue(row[x]) + Carried(here[2], strength), 0, 255)};
      const int index = nearest(wanted[0], wanted[1], wanted[2]);
      outRow[x] = static_cast<std::uint8_t>(index);
      if (strength == 0) continue;
      const QRgb got = palette[static_cast<size_t>(index)];
      const int error[3] = {wanted[0] - qRed(got), wanted[1] - qGreen(got), wanted[2] - qBlue(got)};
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
    current.swap(next);
  }
}

QuantisedImage Failed(Status status) {
  QuantisedImage failed;
  failed.status = status;
  return failed;
}

}  // namespace

QuantisedImage QuantiseFrame(const QImage& image, const QImage& before, const QImage& after,
                             const SharedPalette& shared, const QuantiseOptions& options) {
  if (image.isNull()) return Failed(Status::Failed("no picture to reduce"));
  if (options.maxColours < 2 || options.maxColours > 256)
    return Failed(Status::Failed("the colour count is not 2 to 256"));
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return Failed(Status::OutOfMemory("no memory for the picture's pixels"));
  // Shared colours that leave no room for the frame's own serve nothing.
  const SharedPalette none;
  const SharedPalette& fitting = shared.colours.size() < static_cast<std::size_t>(options.maxColours) ? shared : none;
  const Neighbours neighbours(rgb, before, after);
  SharedMapping mapping(fitting, rgb, neighbours);
  // The frame's own colours are chosen for the pixels that it does not map to shared colours.
  int width = 0, height = 0;
  auto own = [&](QRgb p, const Neighbours::Row& around, int x, int y) { return mapping(p, around, x, y) < 0; };
  const std::vector<liq_color> sample = Sample(rgb, neighbours, own, width, height);
  std::vector<QRgb> palette = fitting.colours;
  std::vector<QRgb> chosen;
  if (width > 0) {
    const Status chosenStatus = ChoosePalette(sample, width, height, options.maxColours, fitting.colours, chosen);
    if (!chosenStatus) return Failed(chosenStatus);
    const std::size_t fixedCount = palette.size();
    AppendChosen(palette, fixedCount, chosen, static_cast<std::size_t>(options.maxColours));
    RefineChosen(sample, fixedCount, palette);
  }
  if (palette.empty()) return Failed(Status::Failed("no colours were chosen"));
  QuantisedImage result;
  result.width = rgb.width();
  result.height = rgb.height();
  result.indices.resize(static_cast<size_t>(result.width) * result.height);
  const int strength = static_cast<int>(std::lround(std::clamp(options.dithering, 0.0f, 1.0f) * 256));
  Remap(rgb, palette, mapping, neighbours, strength, result.indices.data());
  size_t size = 2;
  while (size < palette.size()) size *= 2;
  palette.resize(size, qRgb(0, 0, 0));
  result.palette = std::move(palette);
  return result;
}

QuantisedImage QuantiseToPalette(const QImage& image, const QuantiseOptions& options) {
  return QuantiseFrame(image, QImage(), QImage(), SharedPalette{}, options);
}
