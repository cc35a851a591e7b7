#include "composer/skin_layers.h"

#include "assets/overlay.h"
#include "composer/image_drawing.h"
#include "composer/text_drawing.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

const Text kTextFont = "\xBA\xDA\xCC\xE5";  // "黑体" in code page 936

const ByteArray& OverlayBytes() {
  static const ByteArray bytes(assets::OverlayPng().begin(), assets::OverlayPng().end());
  return bytes;
}

}  // namespace

void DrawOverlayAvatarAndTexts(HDC dc, const ProfileForm& form) {
  DrawImageBytes(dc, OverlayBytes(), 0, 0, 0.0f, 0.0f);
  DrawImageFile(dc, form.ReadEditText(kPortraitPathBox), 381, 362, 101.0f, 101.0f);
  DrawProfileTexts(dc, form);
}

void DrawProfileTexts(HDC dc, const ProfileForm& form) {
  for (const ProfileField& field : kProfileFields) {
    GpBrush* brush = MakeSolidBrush(form.ReadColour(field.picker), 255);
    GpFont* font = MakeFont(kTextFont, field.emSize, field.style, UnitPixel);
    DrawTextAt(dc, form.ReadEditText(field.box), field.x, field.y, brush, font);
    DeleteBrushHandle(brush);
    DeleteFontHandle(font);
  }
}
