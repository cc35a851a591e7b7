#pragma once

// Composes the still skin from the profile form (the material in kMaterialPathBox stretched to
// 1600x1000, overlay, avatar, texts) and makes its BMP file image the picture of 图片框1. An
// element that cannot be drawn is left out; the picture is set in every case.
void ComposeStaticSkin();
