// The colours all frames of an animation share (quantiser.h): the exact colours of flat areas,
// then colours for the parts that stand still between the first two frames.
#include "platform/imaging/quantiser.h"

#include <cmath>
#include <functional>
#include <utility>

#include "platform/imaging/palette_choice.h"

using namespace quantising;

namespace {

// Of the flat colours, the most frequent few are exact (large fills), and the others that have no
// flat colour within this squared distance (4 levels a channel): a colour with flat neighbours
// is a step of a gradient, which a shared colour near it serves.
constexpr std::size_t kLargestFills = 8;
constexpr int kNear = 3 * 4 * 4;
// The shared colours leave at least 64 entries to each frame's own colours.
constexpr std::size_t kMaxShared = 192;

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

  // The other still pixels get colours of their own: nine tenths of what their share of the
  // picture would have of a whole palette (the whole share took 0.1 dB from the moving parts on
  // the benchmark skins for less than it gave the still ones).
  const double share = static_cast<double>(stillPixels) / (static_cast<double>(rgb.width()) * rgb.height());
  const std::size_t budget = std::min(kMaxShared, static_cast<std::size_t>(std::lround(0.9 * 256 * share)));
  if (budget <= shared.exactCount) return shared;
  const ExactColours exact(shared.colours, shared.exactCount);
  int width = 0, height = 0;
  auto stillOther = [&](QRgb p, const Neighbours::Row& around, int x, int) {
    return around.Still(x, p) && exact.Find(p) < 0;
  };
  const std::vector<liq_color> sample = Sample(rgb, neighbours, stillOther, width, height);
  std::vector<QRgb> chosen;
  if (width > 0 && ChoosePalette(sample, width, height, static_cast<int>(budget), shared.colours, chosen)) {
    AppendChosen(shared.colours, shared.exactCount, chosen, budget);
    RefineChosen(sample, shared.exactCount, shared.colours);
  }
  return shared;
}

