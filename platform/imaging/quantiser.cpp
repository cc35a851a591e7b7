#include "platform/imaging/quantiser.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {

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

// The palette is chosen from at most this many pixels at this speed: on skin-sized frames a
// regular subsample gave the same quality (within 0.1 dB) as 4 times as many pixels, at a
// quarter of the cost. On the benchmark skins (bench/README.md) speed 5 gives 1 dB more than
// speed 8 for about 40 ms more per frame on one core; speeds below 5 add under 0.1 dB.
constexpr long kSamplePixels = 1L << 16;
constexpr int kSpeed = 5;

// Exact colours: at most this many, each filling at least this many pixels that equal their left
// or upper neighbour (a stroke of a small text has dozens; noise and gradients have few).
constexpr std::size_t kMaxExact = 64;
constexpr int kMinFlatPixels = 16;
// Of the flat colours, the most frequent few are exact (large fills), and the others that have no
// flat colour within this squared distance (4 levels a channel): a colour with flat neighbours
// is a step of a gradient, which a shared colour near it serves.
constexpr std::size_t kLargestFills = 8;
constexpr int kNear = 3 * 4 * 4;
// The shared colours leave at least 64 entries to each frame's own colours.
constexpr std::size_t kMaxShared = 192;
// A still pixel keeps to the shared colours only when one lies this near (squared RGB distance,
// about 20 levels a channel): a region that stands still only later in an animation may have
// colours the shared part does not cover, and those look better dithered with the frame's own.
constexpr int kStillReach = 3 * 20 * 20;

int Distance(QRgb a, QRgb b) {
  const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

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

// How many pixels of each colour, in an open-addressed table that doubles at half load.
class ColourCounts {
 public:
  void Add(QRgb colour) {
    if (2 * (used_ + 1) > keys_.size()) Grow();
    std::size_t slot = Find(colour);
    if (keys_[slot] == 0) {
      keys_[slot] = colour;
      ++used_;
    }
    ++counts_[slot];
  }

  // The colours with at least minimum pixels, the most frequent first.
  std::vector<QRgb> Frequent(int minimum) const {
    std::vector<std::pair<int, QRgb>> found;
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] != 0 && counts_[i] >= minimum) found.push_back({counts_[i], keys_[i]});
    std::sort(found.begin(), found.end(), std::greater<>());
    std::vector<QRgb> colours;
    for (const auto& [count, colour] : found) colours.push_back(colour);
    return colours;
  }

 private:
  std::size_t Find(QRgb colour) const {
    std::size_t slot = (colour * 2654435761u) & (keys_.size() - 1);
    while (keys_[slot] != 0 && keys_[slot] != colour) slot = (slot + 1) & (keys_.size() - 1);
    return slot;
  }
  void Grow() {
    std::vector<QRgb> keys(std::max<std::size_t>(1024, keys_.size() * 2), 0);
    std::vector<int> counts(keys.size(), 0);
    keys.swap(keys_);
    counts.swap(counts_);
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != 0) {
        const std::size_t slot = Find(keys[i]);
        keys_[slot] = keys[i];
        counts_[slot] = counts[i];
      }
  }

  std::vector<QRgb> keys_;
  std::vector<int> counts_;
  std::size_t used_ = 0;
};

// The exact colours among the flat colours given, most frequent first (see kNear).
std::vector<QRgb> ExactAmong(const std::vector<QRgb>& flat) {
  // The flat colours by cells of 8 levels a channel: a near colour lies in a neighbouring cell.
  auto cell = [](int r, int g, int b) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); };
  std::vector<std::pair<int, QRgb>> cells;
  for (QRgb colour : flat) cells.push_back({cell(qRed(colour), qGreen(colour), qBlue(colour)), colour});
  std::sort(cells.begin(), cells.end());
  auto isolated = [&](QRgb colour) {
    for (int dr = -8; dr <= 8; dr += 8)
      for (int dg = -8; dg <= 8; dg += 8)
        for (int db = -8; db <= 8; db += 8) {
          const int r = qRed(colour) + dr, g = qGreen(colour) + dg, b = qBlue(colour) + db;
          if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) continue;
          const int key = cell(r, g, b);
          for (auto it = std::lower_bound(cells.begin(), cells.end(), std::pair<int, QRgb>{key, 0});
               it != cells.end() && it->first == key; ++it)
            if (it->second != colour && Distance(it->second, colour) <= kNear) return false;
        }
    return true;
  };
  std::vector<QRgb> exact;
  for (std::size_t i = 0; i < flat.size() && exact.size() < kMaxExact; ++i)
    if (i < kLargestFills || isolated(flat[i])) exact.push_back(flat[i]);
  return exact;
}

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

// libimagequant parallelises with OpenMP, whose idle threads spin: measured here, they burned
// most of the time of a quantisation and fought the encoder's own workers. The palette is
// chosen from a small sample, so one thread serves; the setting is per calling thread. The
// OpenMP run time is libimagequant's dependency and is looked up, not linked.
void UseOneOpenMpThread() {
  using SetThreads = void (*)(int);
  static const auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (setThreads) setThreads(1);
}

// libimagequant's palette of at most maxColours for the sample, holding the fixed colours.
// False when it fails.
bool ChoosePalette(const std::vector<liq_color>& sample, int width, int height, int maxColours,
                   const std::vector<QRgb>& fixed, std::vector<QRgb>& palette) {
  UseOneOpenMpThread();
  LiqAttr attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK ||
      liq_set_speed(attr.get(), kSpeed) != LIQ_OK)
    return false;
  LiqImage image(liq_image_create_rgba(attr.get(), sample.data(), width, height, 0));
  if (!image) return false;
  for (QRgb colour : fixed) {
    const liq_color c{static_cast<unsigned char>(qRed(colour)), static_cast<unsigned char>(qGreen(colour)),
                      static_cast<unsigned char>(qBlue(colour)), 255};
    if (liq_image_add_fixed_color(image.get(), c) != LIQ_OK) return false;
  }
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) return false;
  LiqResult result(raw);
  const liq_palette* chosen = liq_get_palette(result.get());
  palette.clear();
  for (unsigned i = 0; i < chosen->count; ++i)
    palette.push_back(qRgb(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
  return true;
}

// Appends to palette, up to limit entries, the chosen colours that are not (within a step of
// rounding) one of its first fixedCount colours: libimagequant returns its fixed colours among
// the ones it chose.
void AppendChosen(std::vector<QRgb>& palette, std::size_t fixedCount, const std::vector<QRgb>& chosen,
                  std::size_t limit) {
  for (QRgb colour : chosen) {
    if (palette.size() >= limit) return;
    const bool fixed = std::any_of(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(fixedCount),
                                   [&](QRgb f) { return Distance(f, colour) <= 3; });
    if (!fixed) palette.push_back(colour);
  }
}

// Nearest palette colour by squared RGB distance, remembered per 6-bit-per-channel cell (the
// cell's centre decides), so that each cell is searched once per picture. The search walks the
// palette sorted by green outwards from the wanted green and stops when green alone is too far.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<QRgb>& palette) : cells_(1 << 18, -1) {
    for (size_t i = 0; i < palette.size(); ++i)
      byGreen_.push_back({qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), static_cast<int>(i)});
    std::sort(byGreen_.begin(), byGreen_.end(), [](const Entry& a, const Entry& b) { return a.g < b.g; });
  }

  int operator()(int r, int g, int b) {
    const int cell = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
    if (cells_[cell] < 0) cells_[cell] = static_cast<std::int16_t>(Search((r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2));
    return cells_[cell];
  }

 private:
  struct Entry {
    int r, g, b, index;
  };

  int Search(int r, int g, int b) const {
    const int count = static_cast<int>(byGreen_.size());
    const int start = static_cast<int>(
        std::lower_bound(byGreen_.begin(), byGreen_.end(), g, [](const Entry& e, int value) { return e.g < value; }) -
        byGreen_.begin());
    int best = byGreen_[std::min(start, count - 1)].index;
    int bestDistance = 1 << 30;
    auto consider = [&](const Entry& e) {
      const int dr = e.r - r, dg = e.g - g, db = e.b - b;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = e.index;
      }
    };
    for (int up = start, down = start - 1; up < count || down >= 0;) {
      if (up < count) {
        const int dg = byGreen_[up].g - g;
        if (dg * dg >= bestDistance) up = count;
        else consider(byGreen_[up++]);
      }
      if (down >= 0) {
        const int dg = g - byGreen_[down].g;
        if (dg * dg >= bestDistance) down = -1;
        else consider(byGreen_[down--]);
      }
    }
    return best;
  }

  std::vector<Entry> byGreen_;
  std::vector<std::int16_t> cells_;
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

}  // namespace

SharedPalette ChooseSharedPalette(const QImage& first, const QImage& second) {
  if (first.isNull()) return {};
  const QImage rgb = first.convertToFormat(QImage::Format_RGB32);
  const Neighbours neighbours(rgb, QImage(), second);
  const bool still = neighbours.Any();
  // Flat colours of the still pixels (of every pixel without a second frame).
  ColourCounts flat;
  SharedPalette shared;
  if (still) {
    shared.size = rgb.size();
    shared.chosenFor.assign(static_cast<size_t>(rgb.width()) * rgb.height(), 0);
  }
  long stillPixels = 0;
  const QRgb* above = nullptr;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    const Neighbours::Row around = neighbours.At(y);
    for (int x = 0; x < rgb.width(); ++x) {
      if (still && !around.Still(x, row[x])) continue;
      if (still) shared.chosenFor[static_cast<size_t>(y) * rgb.width() + x] = 1;
      ++stillPixels;
      if ((x > 0 && row[x - 1] == row[x]) || (above && above[x] == row[x])) flat.Add(row[x]);
    }
    above = row;
  }
  shared.colours = ExactAmong(flat.Frequent(kMinFlatPixels));
  shared.exactCount = shared.colours.size();
  if (!still) return shared;

  // The other still pixels get colours of their own, as many as their share of the picture
  // would have of a whole palette.
  const double share = static_cast<double>(stillPixels) / (static_cast<double>(rgb.width()) * rgb.height());
  const std::size_t budget = std::min(kMaxShared, static_cast<std::size_t>(std::lround(256 * share)));
  if (budget <= shared.exactCount) return shared;
  const ExactColours exact(shared.colours, shared.exactCount);
  int width = 0, height = 0;
  auto stillOther = [&](QRgb p, const Neighbours::Row& around, int x, int) {
    return around.Still(x, p) && exact.Find(p) < 0;
  };
  const std::vector<liq_color> sample = Sample(rgb, neighbours, stillOther, width, height);
  std::vector<QRgb> chosen;
  if (width > 0 && ChoosePalette(sample, width, height, static_cast<int>(budget), shared.colours, chosen))
    AppendChosen(shared.colours, shared.exactCount, chosen, budget);
  return shared;
}

QuantisedImage QuantiseFrame(const QImage& image, const QImage& before, const QImage& after,
                             const SharedPalette& shared, const QuantiseOptions& options) {
  if (image.isNull() || options.maxColours < 2 || options.maxColours > 256) return {};
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return {};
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
    if (!ChoosePalette(sample, width, height, options.maxColours, fitting.colours, chosen)) return {};
    AppendChosen(palette, palette.size(), chosen, static_cast<std::size_t>(options.maxColours));
  }
  if (palette.empty()) return {};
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
