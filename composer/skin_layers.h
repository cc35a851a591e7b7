#pragma once
// What every skin draws over its material (a still picture or one frame of an animation):
// the overlay, the avatar and the thirteen profile texts.
#include <array>

#include "composer/profile_form.h"
#include "platform/win32/gdi.h"

// One profile text: which edit box holds it, which colour picker colours it (the one beside
// the box on the window, whose number does not follow the box's), where its layout box starts,
// its em size in pixels and its style (0 regular, 1 bold).
struct ProfileField {
  EditBox box;
  ColourPicker picker;
  int x;
  int y;
  float emSize;
  int style;
};

// In drawing order: nickname, remark and signature right of the avatar; the account number in
// the login panel's account box; then the grid of three columns filled column by column.
inline constexpr std::array<ProfileField, 13> kProfileFields = {{
    {EditBox::编辑框2, ColourPicker::颜色选择器1, 510, 382, 13.0f, 1},    // nickname
    {EditBox::编辑框3, ColourPicker::颜色选择器2, 570, 409, 13.0f, 1},    // remark
    {EditBox::编辑框4, ColourPicker::颜色选择器3, 570, 439, 13.0f, 1},    // signature
    {EditBox::编辑框5, ColourPicker::颜色选择器4, 1020, 545, 11.0f, 1},   // account number
    {EditBox::编辑框6, ColourPicker::颜色选择器5, 565, 552, 13.0f, 0},    // gender
    {EditBox::编辑框8, ColourPicker::颜色选择器7, 565, 577, 13.0f, 0},    // blood type
    {EditBox::编辑框12, ColourPicker::颜色选择器9, 570, 599, 13.0f, 0},   // country
    {EditBox::编辑框7, ColourPicker::颜色选择器6, 712, 552, 13.0f, 0},    // age
    {EditBox::编辑框10, ColourPicker::颜色选择器8, 712, 576, 13.0f, 0},   // zodiac sign
    {EditBox::编辑框13, ColourPicker::颜色选择器13, 712, 599, 13.0f, 0},  // province
    {EditBox::编辑框9, ColourPicker::颜色选择器11, 847, 552, 13.0f, 0},   // birthday
    {EditBox::编辑框11, ColourPicker::颜色选择器12, 847, 577, 13.0f, 0},  // constellation
    {EditBox::编辑框14, ColourPicker::颜色选择器10, 847, 599, 13.0f, 0},  // city
}};

// Draws the overlay at its natural size from 0,0, the avatar (编辑框1) stretched into
// 381,362 101x101, then the profile texts, reading the form as it goes.
void DrawOverlayAvatarAndTexts(HDC dc, const ProfileForm& form);

// The profile texts alone, row by row: each with a brush and a font of its own, made and
// deleted around it.
void DrawProfileTexts(HDC dc, const ProfileForm& form);

// Draws what every skin draws, with a sample text for the profile's: the overlay, and a text
// in each size and style of the table, so that the first skin finds the overlay decoded and the
// fonts loaded, as every later skin does.
void WarmUpSkinLayers(HDC dc);
