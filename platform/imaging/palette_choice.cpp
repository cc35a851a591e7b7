#include "platform/imaging/palette_choice.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/win32/owner.h"

namespace quantising {
namespace {

using LiqAttr = Owner<liq_attr*, liq_attr_destroy>;
using LiqImage = Owner<liq_image*, liq_image_destroy>;
using LiqResult = Owner<liq_result*, liq_result_destroy>;

// libimagequant parallelises with OpenMP, whose idle threads spin: measured here, they burned
// most of the time of a quantisation and fought the encoder's own workers. The palette is
// chosen from a small sample, so one thread serves; the setting is per calling thread. The
// OpenMP run time is libimagequant's dependency and is looked up, not linked.
void UseOneOpenMpThread() {
  using SetThreads = void (*)(int);
  static const auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (setThreads) setThreads(1);
}

// libimagequant's refusal as a status.
Status LiqFailure(liq_error error) {
  switch (error) {
    case LIQ_OUT_OF_MEMORY: return Status::OutOfMemory("libimagequant ran out of memory");
    case LIQ_QUALITY_TOO_LOW: return Status::Failed("libimagequant could not reach the quality asked");
    case LIQ_VALUE_OUT_OF_RANGE: return Status::Failed("libimagequant was given a value out of range");
    default: return Status::Failed("libimagequant could not choose a palette");
  }
}

}  // namespace

Status ChoosePalette(const std::vector<liq_color>& sample, int width, int height, int maxColours,
                     const std::vector<QRgb>& fixed, std::vector<QRgb>& palette) {
  UseOneOpenMpThread();
  LiqAttr attr(liq_attr_create());
  if (!attr) return Status::OutOfMemory("libimagequant could not start");
  liq_error error = liq_set_max_colors(attr.get(), maxColours);
  if (error == LIQ_OK) error = liq_set_speed(attr.get(), kSpeed);
  if (error != LIQ_OK) return LiqFailure(error);
  // Every kChoiceRowStep-th row of the sample: the refinement afterwards sees all of it.
  std::vector<liq_color> rows;
  for (int y = 0; y < height; y += kChoiceRowStep) {
    const auto row = sample.begin() + static_cast<std::ptrdiff_t>(y) * width;
    rows.insert(rows.end(), row, row + width);
  }
  LiqImage image(liq_image_create_rgba(attr.get(), rows.data(), width, static_cast<int>(rows.size()) / width, 0));
  if (!image) return Status::Failed("libimagequant refused the sample");
  for (QRgb colour : fixed) {
    const liq_color c{static_cast<unsigned char>(qRed(colour)), static_cast<unsigned char>(qGreen(colour)),
                      static_cast<unsigned char>(qBlue(colour)), 255};
    error = liq_image_add_fixed_color(image.get(), c);
    if (error != LIQ_OK) return LiqFailure(error);
  }
  liq_result* raw = nullptr;
  error = liq_image_quantize(image.get(), attr.get(), &raw);
  if (error != LIQ_OK) return LiqFailure(error);
  LiqResult result(raw);
  const liq_palette* chosen = liq_get_palette(result.get());
  palette.clear();
  for (unsigned i = 0; i < chosen->count; ++i)
    palette.push_back(qRgb(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
  return Status::Done();
}

PaletteSearch::PaletteSearch(const std::vector<QRgb>& palette, int shift)
    : shift_(shift),
      paletteSize_(palette.size()),
      fine_(std::size_t{1} << 3 * (8 - shift)),
      coarse_(std::size_t{1} << 3 * (8 - std::min(shift + kWider, 8))) {
  for (size_t i = 0; i < palette.size(); ++i)
    candidates_.push_back({static_cast<std::int16_t>(qRed(palette[i])), static_cast<std::int16_t>(qGreen(palette[i])),
                           static_cast<std::int16_t>(qBlue(palette[i])), static_cast<std::int16_t>(i)});
}

// The candidates of an outer box are a superset of those of each box inside it.
PaletteSearch::Box PaletteSearch::FineBox(int r, int g, int b) {
  const int wide = std::min(shift_ + kWider, 8);
  Box& outer = coarse_[Key(r, g, b, wide)];
  if (outer.count == 0) outer = Select(0, paletteSize_, r, g, b, wide);
  return Select(outer.first, outer.count, r, g, b, shift_);
}

// Of the count candidates from the given one, those nearest to some point of the box of 2^shift
// levels a channel around (r, g, b): the ones no farther from the box than the colour whose
// farthest corner is nearest. Never empty for candidates that are not.
PaletteSearch::Box PaletteSearch::Select(std::size_t from, std::size_t count, int r, int g, int b, int shift) {
  const int side = (1 << shift) - 1;
  r = r >> shift << shift;
  g = g >> shift << shift;
  b = b >> shift << shift;
  auto span = [side](int value, int low) {  // squared distances to the box's nearest and farthest level
    const int nearest = std::max({low - value, value - (low + side), 0});
    const int farthest = std::max(std::abs(value - low), std::abs(value - low - side));
    return std::pair{nearest * nearest, farthest * farthest};
  };
  nearest_.resize(count);
  int bound = 1 << 30;
  for (std::size_t i = 0; i < count; ++i) {
    const Colour& c = candidates_[from + i];
    const auto [nr, fr] = span(c.r, r);
    const auto [ng, fg] = span(c.g, g);
    const auto [nb, fb] = span(c.b, b);
    nearest_[i] = nr + ng + nb;
    bound = std::min(bound, fr + fg + fb);
  }
  Box box{static_cast<std::uint32_t>(candidates_.size()), 0};
  for (std::size_t i = 0; i < count; ++i)
    if (nearest_[i] <= bound) candidates_.push_back(candidates_[from + i]);  // safe though it may grow
  box.count = static_cast<std::uint32_t>(candidates_.size()) - box.first;
  return box;
}

void RefineChosen(const std::vector<liq_color>& sample, std::size_t fixedCount, std::vector<QRgb>& palette) {
  for (int round = 0; round < kRefineRounds && fixedCount < palette.size(); ++round) {
    PaletteSearch search(palette, 3);
    std::vector<std::array<long, 4>> sums(palette.size(), {0, 0, 0, 0});  // red, green, blue, count
    for (const liq_color& c : sample) {
      std::array<long, 4>& sum = sums[static_cast<std::size_t>(search.Nearest(c.r, c.g, c.b))];
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++sum[3];
    }
    bool moved = false;
    for (std::size_t i = fixedCount; i < palette.size(); ++i) {
      const long n = sums[i][3];
      if (n == 0) continue;
      const QRgb mean = qRgb(static_cast<int>((sums[i][0] + n / 2) / n), static_cast<int>((sums[i][1] + n / 2) / n),
                             static_cast<int>((sums[i][2] + n / 2) / n));
      moved = moved || mean != palette[i];
      palette[i] = mean;
    }
    if (!moved) break;
  }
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

}  // namespace quantising
