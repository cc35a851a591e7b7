#include "composer/text_drawing.h"

#include "platform/win32/code_pages.h"
#include "platform/win32/little_endian.h"

ByteArray ToWideText(const Text& text) {
  const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  ByteArray wide(static_cast<std::size_t>(units) * 2, 0);
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, reinterpret_cast<WCHAR*>(wide.data()), units);
  return wide;
}

WideView::WideView(const ByteArray& bytes) {
  units_.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units_.push_back(static_cast<char16_t>(ReadLe16(bytes.data() + i)));
}

ARGB ColorToArgb(ColourValue colour, int alpha) {
  const int red = colour & 0xFF;
  const int green = colour >> 8 & 0xFF;
  const int blue = colour >> 16 & 0xFF;
  // Weighed in double precision, as the form's colour arithmetic is; every 24-bit sum is exact
  // in a double, so the result is the integer one.
  const double rgb = blue + green * 256.0 + red * 65536.0;
  return static_cast<ARGB>(rgb) | static_cast<ARGB>(alpha) << 24;
}

GpSolidFill* MakeSolidBrush(ColourValue colour, int alpha) {
  GpSolidFill* brush = nullptr;
  if (GdipCreateSolidFill(ColorToArgb(colour, alpha), &brush) != Ok) return nullptr;
  return brush;
}

GpFont* MakeFont(const Text& familyName, REAL emSize, int style, int unit) {
  FontFamilyHolder holder;
  holder.CreateFromName(familyName);
  GpFont* font = nullptr;
  if (GdipCreateFont(holder.GetHandle(), emSize, style, unit, &font) != Ok) font = nullptr;
  return font;  // the holder deletes its family; the font does not need it
}

int DrawTextAt(HDC dc, const Text& text, int x, int y, GpBrush* brush, GpFont* font) {
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(dc, &graphics) != Ok) return 0;
  const RectF layout{static_cast<REAL>(x), static_cast<REAL>(y), 0, 0};
  const ByteArray wide = ToWideText(text);
  // The units without the terminator, in the same double arithmetic: an empty conversion gives
  // -1, which draws up to the zero unit, i.e. nothing.
  const int length = static_cast<int>(static_cast<double>(wide.size()) / 2.0 - 1.0);
  const GpStatus status = GdipDrawString(graphics, WideView(wide).data(),
                                         length, font, &layout, nullptr, brush);
  GdipDeleteGraphics(graphics);
  return status == Ok ? 1 : 0;
}

GpStatus DeleteBrushHandle(GpBrush* brush) { return GdipDeleteBrush(brush); }

GpStatus DeleteFontHandle(GpFont* font) { return GdipDeleteFont(font); }

FontFamilyHolder::~FontFamilyHolder() { DeleteFamily(); }

void FontFamilyHolder::DeleteFamily() {
  if (handle == nullptr) return;
  GdipDeleteFontFamily(handle);
  handle = nullptr;
}

GpStatus FontFamilyHolder::CreateFromName(const Text& familyName) {
  GpFontFamily* family = nullptr;
  GpStatus status;
  {
    const ByteArray wide = ToWideText(familyName);
    status = GdipCreateFontFamilyFromName(WideView(wide).data(), nullptr,
                                          &family);
  }  // the converted name is released before the family is stored
  SetHandle(family);
  return status;
}

GpFontFamily* FontFamilyHolder::GetHandle() const { return handle; }

void FontFamilyHolder::SetHandle(GpFontFamily* family) {
  DeleteFamily();
  handle = family;
}
