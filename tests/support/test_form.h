#pragma once
// A profile form for tests: texts and colours set by the test, pictures recorded.
#include <map>
#include <vector>

#include "composer/profile_form.h"

class TestForm : public ProfileForm {
 public:
  TestForm() { SetProfileForm(this); }
  ~TestForm() override { SetProfileForm(nullptr); }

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
  using ProfileForm::SetPicture;  // bytes given up are recorded as a copy too
  void SetPicture(const ByteArray& imageBytes) override { pictures.push_back(imageBytes); }

  std::map<EditBox, Text> texts;
  std::map<ColourPicker, ColourValue> colours;
  std::vector<ByteArray> pictures;
  mutable int textReads = 0;
  mutable int colourReads = 0;
};
