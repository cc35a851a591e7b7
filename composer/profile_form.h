#pragma once
// The profile form as the composer sees it: the texts of the edit boxes, the colours of the
// colour pickers and the picture box that receives a composed skin. The main window provides
// it over its controls; tests provide their own.
#include "platform/win32/types.h"

enum class EditBox {
  编辑框1 = 1, 编辑框2, 编辑框3, 编辑框4, 编辑框5, 编辑框6, 编辑框7, 编辑框8,
  编辑框9, 编辑框10, 编辑框11, 编辑框12, 编辑框13, 编辑框14, 编辑框15,
};

enum class ColourPicker {
  颜色选择器1 = 1, 颜色选择器2, 颜色选择器3, 颜色选择器4, 颜色选择器5, 颜色选择器6, 颜色选择器7,
  颜色选择器8, 颜色选择器9, 颜色选择器10, 颜色选择器11, 颜色选择器12, 颜色选择器13,
};

// The boxes by their role: the paths of the portrait and of the material.
inline constexpr EditBox kPortraitPathBox = EditBox::编辑框1;
inline constexpr EditBox kMaterialPathBox = EditBox::编辑框15;

class ProfileForm {
 public:
  virtual ~ProfileForm() = default;
  // The box's content; the empty text when the box is empty.
  virtual Text ReadEditText(EditBox box) const = 0;
  virtual ColourValue ReadColour(ColourPicker picker) const = 0;
  // Sets the picture of 图片框1; the picture box keeps its own copy.
  virtual void SetPicture(const ByteArray& imageBytes) = 0;
  // The same with bytes the caller gives up, which a form may take over instead of copying them
  // (an animation is tens of megabytes).
  virtual void SetPicture(ByteArray&& imageBytes) { SetPicture(static_cast<const ByteArray&>(imageBytes)); }
};

// The form the compositions read: set by the main window when it is created, by tests otherwise.
void SetProfileForm(ProfileForm* form);
ProfileForm& CurrentProfileForm();
