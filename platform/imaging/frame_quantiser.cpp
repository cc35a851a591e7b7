// Reducing one frame (quantiser.h): its own colours chosen beside the shared ones, then every
// pixel mapped to the palette with error diffusion, still and exact-colour pixels on their own.
#include "platform/imaging/quantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
// direct-mapped cache of cells: a table of every cell would be megabytes per busy worker. A miss
// looks only at the candidates of the wanted colour's box of 8 levels a channel: the colours that
// can be nearest to some point of the box, found when the box is first needed (a third of the
// pixels of a dithered frame miss the cache; walking the whole palette for them was a third of the
// frame's time).
class NearestColour {
 public:
  explicit NearestColour(const std::vector<QRgb>& palette) : slots_(kSlots, kEmpty), boxes_(kBoxes) {
    for (size_t i = 0; i < palette.size(); ++i)
      colours_.push_back({static_cast<std::int16_t>(qRed(palette[i])), static_cast<std::int16_t>(qGreen(palette[i])),
                          static_cast<std::int16_t>(qBlue(palette[i])), static_cast<std::int16_t>(i)});
  }

  int operator()(int r, int g, int b) {
    const std::uint32_t cell = static_cast<std::uint32_t>((r >> 1) << 14 | (g >> 1) << 7 | (b >> 1));
    std::uint32_t& slot = slots_[(cell * 2654435761u) >> (32 - kSlotBits)];
    if ((slot >> 8) != cell || slot == kEmpty) slot = cell << 8 | static_cast<std::uint32_t>(Search(r | 1, g | 1, b | 1));
    return static_cast<int>(slot & 0xFF);
  }

 private:
  struct Colour {
    std::int16_t r, g, b, index;
  };
  struct Box {
    std::uint32_t first = 0;
    std::uint32_t count = 0;  // 0 until the box's candidates are found
  };
  static constexpr int kSlotBits = 16;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no cell reaches it: cells have 21 bits
  static constexpr int kBoxShift = 3;  // boxes of 8 levels a channel
  static constexpr std::size_t kBoxes = std::size_t{1} << (3 * (8 - kBoxShift));

  int Search(int r, int g, int b) {
    const std::size_t key = static_cast<std::size_t>((r >> kBoxShift) << 10 | (g >> kBoxShift) << 5 | (b >> kBoxShift));
    Box& box = boxes_[key];
    if (box.count == 0) box = Candidates(r >> kBoxShift << kBoxShift, g >> kBoxShift << kBoxShift, b >> kBoxShift << kBoxShift);
    int best = 0;
    int bestDistance = 1 << 30;
    for (const Colour* c = &candidates_[box.first], *end = c + box.count; c != end; ++c) {
      const int dr = c->r - r, dg = c->g - g, db = c->b - b;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = c->index;
      }
    }
    return best;
  }

  // The colours nearest to some point of the box from (r, g, b) to 7 levels above: those no
  // farther from the box than the colour whose farthest corner is nearest.
  Box Candidates(int r, int g, int b) {
    constexpr int kSide = (1 << kBoxShift) - 1;
    auto span = [](int value, int low) {  // the nearest and the farthest distance from low..low+kSide
      const int below = low - value, above = value - (low + kSide);
      const int nearest = std::max({below, above, 0});
      const int farthest = std::max(std::abs(value - low), std::abs(value - low - kSide));
      return std::pair{nearest * nearest, farthest * farthest};
    };
    std::vector<int>& nearest = scratch_;
    nearest.resize(colours_.size());
    int bound = 1 << 30;
    for (size_t i = 0; i < colours_.size(); ++i) {
      const auto [nr, fr] = span(colours_[i].r, r);
      const auto [ng, fg] = span(colours_[i].g, g);
      const auto [nb, fb] = span(colours_[i].b, b);
      nearest[i] = nr + ng + nb;
      bound = std::min(bound, fr + fg + fb);
    }
    Box box{static_cast<std::uint32_t>(candidates_.size()), 0};
    for (size_t i = 0; i < colours_.size(); ++i)
      if (nearest[i] <= bound) candidates_.push_back(colours_[i]);
    box.count = static_cast<std::uint32_t>(candidates_.size()) - box.first;
    return box;
  }

  std::vector<Colour> colours_;
  std::vector<std::uint32_t> slots_;  // the cell above 8 bits, its palette index below
  std::vector<Box> boxes_;
  std::vector<Colour> candidates_;  // each box's, one after another
  std::vector<int> scratch_;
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
    AppendChosen(palette, palette.size(), chosen, static_cast<std::size_t>(options.maxColours));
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
