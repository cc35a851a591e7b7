#pragma once
// What the shared palette (shared_palette.cpp) and each frame's reduction (frame_quantiser.cpp)
// both use: the frames around a frame, the table of exact colours, a regular sample of the
// picture, the palette libimagequant chooses for it and its refinement, and the nearest-colour
// search. Only the quantiser's sources and tests include it.
#include <libimagequant.h>

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/status.h"

namespace quantising {

// The palette is chosen from a sample of at most kSamplePixels pixels: on skin-sized frames a
// regular subsample gave the same quality (within 0.1 dB) as 4 times as many pixels, at a quarter
// of the cost. libimagequant chooses from every kChoiceRowStep-th row of it at kSpeed, then
// kRefineRounds rounds of k-means over the whole sample refine the colours (RefineChosen). On the
// benchmark skins (bench/README.md) speed 5 gives 1 dB more than speed 8, and speed 3 another
// 0.06 to 0.09 dB for half as much time again; speed 5 on a quarter of the sample, so refined,
// gives 0.06 dB more than speed 3 on all of it, in less than half its time.
inline constexpr long kSamplePixels = 1L << 16;
inline constexpr int kChoiceRowStep = 4;
inline constexpr int kSpeed = 5;
inline constexpr int kRefineRounds = 8;

// Exact colours: at most this many, each filling at least this many pixels that equal their left
// or upper neighbour (a stroke of a small text has dozens; noise and gradients have few).
inline constexpr std::size_t kMaxExact = 64;
inline constexpr int kMinFlatPixels = 16;
inline int Distance(QRgb a, QRgb b) {
  const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

// The nearest palette colour by squared RGB distance, exactly. A search looks only at the
// candidates of the wanted colour's box (2^shift levels a channel): the colours that can be
// nearest to some point of the box, found when the box is first needed, among the candidates of
// the box four times as wide around it. On a skin's frame that is a handful of colours; walking
// the whole palette instead was a third of a frame's time, and finding each box's candidates
// among all colours a tenth.
class PaletteSearch {
 public:
  PaletteSearch(const std::vector<QRgb>& palette, int shift);
  int Nearest(int r, int g, int b) {
    Box& box = fine_[Key(r, g, b, shift_)];
    if (box.count == 0) box = FineBox(r, g, b);
    int best = 0;
    int bestDistance = 1 << 30;
    for (const Colour *c = &candidates_[box.first], *end = c + box.count; c != end; ++c) {
      const int dr = c->r - r, dg = c->g - g, db = c->b - b;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = c->index;
      }
    }
    return best;
  }

 private:
  struct Colour {
    std::int16_t r, g, b, index;
  };
  struct Box {
    std::uint32_t first = 0;
    std::uint32_t count = 0;  // 0 until the box's candidates are found
  };
  static constexpr int kWider = 2;  // the outer boxes' shift beyond the inner ones'
  static std::size_t Key(int r, int g, int b, int shift) {
    const int bits = 8 - shift;
    return static_cast<std::size_t>((r >> shift) << 2 * bits | (g >> shift) << bits | (b >> shift));
  }
  Box FineBox(int r, int g, int b);
  Box Select(std::size_t from, std::size_t count, int r, int g, int b, int shift);

  int shift_;
  std::size_t paletteSize_;
  std::vector<Box> fine_, coarse_;
  std::vector<Colour> candidates_;  // the palette, then each box's candidates, one after another
  std::vector<int> nearest_;        // Select's scratch: each colour's distance to the box
};

// The frames before and after a frame, where they have its size: a pixel equal to the same
// pixel in either is still.
class Neighbours {
 public:
  Neighbours(const QImage& rgb, const QImage& before, const QImage& after)
      : before_(Matching(rgb, before)), after_(Matching(rgb, after)) {}

  bool Any() const { return !before_.isNull() || !after_.isNull(); }

  struct Row {
    const QRgb* before;
    const QRgb* after;
    bool Still(int x, QRgb pixel) const { return (before && before[x] == pixel) || (after && after[x] == pixel); }
  };
  Row At(int y) const { return {RowOf(before_, y), RowOf(after_, y)}; }

 private:
  static QImage Matching(const QImage& rgb, const QImage& other) {
    if (other.isNull() || other.size() != rgb.size()) return {};
    return other.convertToFormat(QImage::Format_RGB32);
  }
  static const QRgb* RowOf(const QImage& image, int y) {
    return image.isNull() ? nullptr : reinterpret_cast<const QRgb*>(image.constScanLine(y));
  }

  QImage before_;
  QImage after_;
};

// The exact colours of a shared palette, found by hashing: their palette index, or -1.
class ExactColours {
 public:
  ExactColours(const std::vector<QRgb>& colours, std::size_t count) {
    count = std::min({count, colours.size(), kMaxExact});  // the table keeps free slots
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t slot = Slot(colours[i]);
      while (keys_[slot] != 0) slot = (slot + 1) % kSlots;
      keys_[slot] = colours[i];
      indices_[slot] = static_cast<std::uint8_t>(i);
    }
    empty_ = count == 0;
  }

  int Find(QRgb colour) const {
    if (empty_) return -1;
    for (std::size_t slot = Slot(colour);; slot = (slot + 1) % kSlots) {
      if (keys_[slot] == colour) return indices_[slot];
      if (keys_[slot] == 0) return -1;
    }
  }

 private:
  static constexpr std::size_t kSlots = 4 * kMaxExact;  // opaque colours are never 0, the empty key
  static std::size_t Slot(QRgb colour) { return (colour * 2654435761u) >> 24 & (kSlots - 1); }
  std::array<QRgb, kSlots> keys_{};
  std::array<std::uint8_t, kSlots> indices_{};
  bool empty_ = true;
};

// A regular sample of at most kSamplePixels of the picture's pixels, of those that keep(pixel,
// neighbours' row, x, y) accepts, laid out as a picture for libimagequant: the grid itself when it keeps all.
template <typename Keep>
std::vector<liq_color> Sample(const QImage& rgb, const Neighbours& neighbours, Keep keep, int& width, int& height) {
  int step = 1;
  while (static_cast<long>(rgb.width() / step) * (rgb.height() / step) > kSamplePixels) ++step;
  const int gridWidth = std::max(1, rgb.width() / step);
  const int gridHeight = std::max(1, rgb.height() / step);
  std::vector<liq_color> sample;
  sample.reserve(static_cast<size_t>(gridWidth) * gridHeight);
  for (int y = 0; y < gridHeight; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y * step));
    const Neighbours::Row around = neighbours.At(y * step);
    for (int x = 0; x < gridWidth; ++x) {
      const QRgb p = row[x * step];
      if (!keep(p, around, x * step, y * step)) continue;
      sample.push_back({static_cast<unsigned char>(qRed(p)), static_cast<unsigned char>(qGreen(p)),
                        static_cast<unsigned char>(qBlue(p)), 255});
    }
  }
  width = std::min(gridWidth, static_cast<int>(sample.size()));
  height = width > 0 ? static_cast<int>(sample.size()) / width : 0;
  return sample;
}

// libimagequant's palette of at most maxColours for every kChoiceRowStep-th row of the sample,
// holding the fixed colours; failed, with libimagequant's reason, when it refuses.
Status ChoosePalette(const std::vector<liq_color>& sample, int width, int height, int maxColours,
                     const std::vector<QRgb>& fixed, std::vector<QRgb>& palette);

// Moves the palette's colours after the first fixedCount to the mean of the sample's pixels
// nearest to each, for kRefineRounds rounds of k-means or until none moves.
void RefineChosen(const std::vector<liq_color>& sample, std::size_t fixedCount, std::vector<QRgb>& palette);

// Appends to palette, up to limit entries, the chosen colours that are not (within a step of
// rounding) one of its first fixedCount colours: libimagequant returns its fixed colours among
// the ones it chose.
void AppendChosen(std::vector<QRgb>& palette, std::size_t fixedCount, const std::vector<QRgb>& chosen,
                  std::size_t limit);

}  // namespace quantising
