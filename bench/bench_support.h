#pragma once
// What the benchmarks share: the profile form of the benchmark skins (the same thirteen
// texts and colours as bench/anchors/skin_rows.py, row for row in kProfileFields' order) and
// the median timing of a step.
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "composer/profile_form.h"
#include "composer/skin_layers.h"
#include "platform/win32/code_pages.h"

class BenchForm : public ProfileForm {
 public:
  BenchForm(const Text& materialPath, const Text& portraitPath) {
    struct Row {
      const char* text;
      ColourValue colour;
    };
    static constexpr std::array<Row, 13> kRows = {{
        {"星光下的旅人", 0x000000FF}, {"老同学", 0x00008000}, {"愿你走出半生，归来仍是少年。", 0x00800000},
        {"123456789", 0}, {"男", 0}, {"O型", 0}, {"中国", 0}, {"24", 0}, {"龙", 0}, {"浙江", 0},
        {"5月20日", 0}, {"双子座", 0}, {"杭州", 0},
    }};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      texts_[kProfileFields[i].box] = AnsiFromUtf8(kRows[i].text);
      colours_[kProfileFields[i].picker] = kRows[i].colour;
    }
    texts_[EditBox::编辑框1] = portraitPath;
    texts_[EditBox::编辑框15] = materialPath;
    SetProfileForm(this);
  }
  ~BenchForm() override { SetProfileForm(nullptr); }
  BenchForm(const BenchForm&) = delete;
  BenchForm& operator=(const BenchForm&) = delete;

  Text ReadEditText(EditBox box) const override {
    auto it = texts_.find(box);
    return it == texts_.end() ? Text() : it->second;
  }
  ColourValue ReadColour(ColourPicker picker) const override {
    auto it = colours_.find(picker);
    return it == colours_.end() ? 0 : it->second;
  }
  // Like the main window's picture box: a copy, or the bytes themselves when given up.
  void SetPicture(const ByteArray& imageBytes) override { picture = imageBytes; }
  void SetPicture(ByteArray&& imageBytes) override { picture = std::move(imageBytes); }

  ByteArray picture;  // the last one set

 private:
  std::map<EditBox, Text> texts_;
  std::map<ColourPicker, ColourValue> colours_;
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
