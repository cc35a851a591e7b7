#pragma once
// The thirteen sample profile texts, box by box (UTF-8): the tests' complete form, the benchmark
// skins and bench/anchors/skin_rows.py show the same profile.
#include <array>

#include "composer/profile_form.h"

struct SampleText {
  EditBox box;
  const char* utf8;
};

inline constexpr std::array<SampleText, 13> kSampleTexts = {{
    {EditBox::编辑框2, "星光下的旅人"}, {EditBox::编辑框3, "老同学"},
    {EditBox::编辑框4, "愿你走出半生，归来仍是少年。"}, {EditBox::编辑框5, "123456789"},
    {EditBox::编辑框6, "男"}, {EditBox::编辑框7, "24"}, {EditBox::编辑框8, "O型"},
    {EditBox::编辑框9, "5月20日"}, {EditBox::编辑框10, "龙"}, {EditBox::编辑框11, "双子座"},
    {EditBox::编辑框12, "中国"}, {EditBox::编辑框13, "浙江"}, {EditBox::编辑框14, "杭州"},
}};
