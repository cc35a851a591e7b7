#pragma once
// A profile form over maps, for tests and benchmarks: texts and colours set by the caller,
// pictures recorded.
#include <map>
#include <utility>
#include <vector>

#include "composer/profile_form.h"
#include "platform/win32/code_pages.h"
#include "support/sample_profile.h"

class TestForm : public ProfileForm {
 public:
  TestForm() { SetProfileForm(this); }
  ~TestForm() override { SetProfileForm(nullptr); }
  TestForm(const TestForm&) = delete;
  TestForm& operator=(const TestForm&) = delete;

  Text ReadEditText(EditBox box) const override {
    ++textReads;
    auto it = texts.find(box);
    return it == texts.end() ? Text() : it->second;
  }
  ColourValue ReadColour(ColourPicker picker) const override {
    ++colourReads;
    auto it = colours.find(picker);
    return it == colours.end() ? 0 : it->second;
  }
  // Like the main window's picture box: a copy, or the bytes themselves when given up.
  void SetPicture(const ByteArray& imageBytes) override { Keep(ByteArray(imageBytes)); }
  void SetPicture(ByteArray&& imageBytes) override { Keep(std::move(imageBytes)); }

  // The thirteen sample texts in their boxes.
  void FillSampleTexts() {
    for (const SampleText& sample : kSampleTexts) texts[sample.box] = AnsiFromUtf8(sample.utf8);
  }

  std::map<EditBox, Text> texts;
  std::map<ColourPicker, ColourValue> colours;
  std::vector<ByteArray> pictures;
  bool keepLastPictureOnly = false;  // for repeated compositions of tens of megabytes
  mutable int textReads = 0;
  mutable int colourReads = 0;

 private:
  void Keep(ByteArray&& imageBytes) {
    if (keepLastPictureOnly) pictures.clear();
    pictures.push_back(std::move(imageBytes));
  }
};
