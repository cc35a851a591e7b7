#pragma once
// What the benchmarks share: the profile form of the benchmark skins (the same thirteen texts
// and colours as bench/anchors/skin_rows.py) and the median timing of a step.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "composer/skin_layers.h"
#include "support/test_form.h"

// The benchmark skins' form: the sample texts, the first three in colour, and the two pictures.
class BenchForm : public TestForm {
 public:
  BenchForm(const Text& materialPath, const Text& portraitPath) {
    FillSampleTexts();
    colours[ColourPicker::颜色选择器1] = 0x000000FF;
    colours[ColourPicker::颜色选择器2] = 0x00008000;
    colours[ColourPicker::颜色选择器3] = 0x00800000;
    texts[kPortraitPathBox] = portraitPath;
    texts[kMaterialPathBox] = materialPath;
    keepLastPictureOnly = true;
  }
  // The last picture set; empty when none was.
  const ByteArray& picture() const {
    static const ByteArray kNone;
    return pictures.empty() ? kNone : pictures.back();
  }
};

// The median of runs timings of run, in milliseconds.
inline double MedianMs(const std::function<void()>& run, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
