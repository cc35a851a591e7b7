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

// One row of the table: its brush, its font, the text (read once the font is made), then both
// deleted.
template <typename ReadText>
void DrawFieldText(HDC dc, const ProfileField& field, ColourValue colour, ReadText readText) {
  GpBrush* brush = MakeSolidBrush(colour, 255);
  GpFont* font = MakeFont(kTextFont, field.emSize, field.style, UnitPixel);
  DrawTextAt(dc, readText(), field.x, field.y, brush, font);
  DeleteBrushHandle(brush);
  DeleteFontHandle(font);
}

}  // namespace

void DrawOverlayAvatarAndTexts(HDC dc, const ProfileForm& form) {
  DrawImageBytes(dc, OverlayBytes(), 0, 0, 0.0f, 0.0f);
  DrawImageFile(dc, form.ReadEditText(kPortraitPathBox), 381, 362, 101.0f, 101.0f);
  DrawProfileTexts(dc, form);
}

void WarmUpSkinLayers(HDC dc) {
  DrawImageBytes(dc, OverlayBytes(), 0, 0, 0.0f, 0.0f);
  // Digits, Latin and common characters of profile texts, in every size and style of the table.
  const Text sample = "QQ 0123456789 \xC4\xD0\xC5\xAE\xD6\xD0\xB9\xFA\xC9\xFA\xC8\xD5";  // 男女中国生日
  for (const ProfileField& field : kProfileFields) DrawFieldText(dc, field, 0, [&] { return sample; });
}

void DrawProfileTexts(HDC dc, const ProfileForm& form) {
  for (const ProfileField& field : kProfileFields)
    DrawFieldText(dc, field, form.ReadColour(field.picker), [&] { return form.ReadEditText(field.box); });
}
