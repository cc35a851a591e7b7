#include "platform/imaging/quantiser.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

std::vector<liq_color> Subsample(const QImage& rgb, int& sampleWidth, int& sampleHeight) {
  int step = 1;
  while (static_cast<long>(rgb.width() / step) * (rgb.height() / step) > kSamplePixels) ++step;
  sampleWidth = std::max(1, rgb.width() / step);
  sampleHeight = std::max(1, rgb.height() / step);
  std::vector<liq_color> sample;
  sample.reserve(static_cast<size_t>(sampleWidth) * sampleHeight);
  for (int y = 0; y < sampleHeight; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y * step));
    for (int x = 0; x < sampleWidth; ++x) {
      const QRgb p = row[x * step];
      sample.push_back({static_cast<unsigned char>(qRed(p)), static_cast<unsigned char>(qGreen(p)),
                        static_cast<unsigned char>(qBlue(p)), 255});
    }
  }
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

std::vector<QRgb> ChoosePalette(const QImage& rgb, int maxColours) {
  UseOneOpenMpThread();
  int sampleWidth = 0;
  int sampleHeight = 0;
  std::vector<liq_color> sample = Subsample(rgb, sampleWidth, sampleHeight);
  LiqAttr attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK ||
      liq_set_speed(attr.get(), kSpeed) != LIQ_OK)
    return {};
  LiqImage image(liq_image_create_rgba(attr.get(), sample.data(), sampleWidth, sampleHeight, 0));
  if (!image) return {};
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) return {};
  LiqResult result(raw);
  const liq_palette* chosen = liq_get_palette(result.get());
  std::vector<QRgb> palette;
  for (unsigned i = 0; i < chosen->count; ++i)
    palette.push_back(qRgb(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
  return palette;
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
    const bool forward = (y & 1) == 0;
    const int step = forward ? 1 : -1;
    std::fill(next.begin(), next.end(), 0);
    for (int i = 0; i < width; ++i) {
      const int x = forward ? i : width - 1 - i;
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

QuantisedImage QuantiseToPalette(const QImage& image, const QuantiseOptions& options) {
  if (image.isNull() || options.maxColours < 2 || options.maxColours > 256) return {};
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return {};
  std::vector<QRgb> palette = ChoosePalette(rgb, options.maxColours);
  if (palette.empty()) return {};
  QuantisedImage result;
  result.width = rgb.width();
  result.height = rgb.height();
  result.indices.resize(static_cast<size_t>(result.width) * result.height);
  const int strength = static_cast<int>(std::lround(std::clamp(options.dithering, 0.0f, 1.0f) * 256));
  Remap(rgb, palette, strength, result.indices.data());
  size_t size = 2;
  while (size < palette.size()) size *= 2;
  palette.resize(size, qRgb(0, 0, 0));
  result.palette = std::move(palette);
  return result;
}
