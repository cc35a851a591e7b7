#pragma once
// Text drawing: the conversion every imaging call with a text needs, brushes and fonts for one
// text, and drawing a text from a point of a device context.
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win32/gdi.h"
#include "platform/win32/types.h"

// The text (ANSI code page) as UTF-16LE bytes, ending with the zero unit.
ByteArray ToWideText(const Text& text);

// Converted text (UTF-16LE bytes such as ToWideText's) as the imaging calls take it: the units
// copied into storage aligned for WCHAR, which a byte buffer does not promise, and always ending
// with a zero unit.
class WideView {
 public:
  explicit WideView(const ByteArray& bytes);
  const WCHAR* data() const { return units_.c_str(); }

 private:
  std::u16string units_;
};

// A colour picker's 0x00BBGGRR as the imaging colour 0xAARRGGBB; the top byte plays no part.
ARGB ColorToArgb(ColourValue colour, int alpha);

// A solid brush of the colour, or null. The caller deletes it with DeleteBrushHandle.
GpSolidFill* MakeSolidBrush(ColourValue colour, int alpha);

// A font of the named family (no other family is tried), or null. style: FontStyle bits;
// unit: a Unit (UnitPixel for the profile texts). The caller deletes it with DeleteFontHandle.
GpFont* MakeFont(const Text& familyName, REAL emSize, int style, int unit);

// Draws text with the top-left of its line box at x, y, neither wrapped nor clipped; 1 when it
// was drawn, else 0. The brush and font stay the caller's.
int DrawTextAt(HDC dc, const Text& text, int x, int y, GpBrush* brush, GpFont* font);

GpStatus DeleteBrushHandle(GpBrush* brush);
GpStatus DeleteFontHandle(GpFont* font);

// Owns at most one font family while a font is made from it, and deletes it exactly once.
class FontFamilyHolder {
 public:
  FontFamilyHolder() = default;
  virtual ~FontFamilyHolder();
  FontFamilyHolder(const FontFamilyHolder&) = delete;
  FontFamilyHolder& operator=(const FontFamilyHolder&) = delete;

  virtual void DeleteFamily();
  // Looks the family up and holds what the lookup gave: the null family when it failed.
  virtual GpStatus CreateFromName(const Text& familyName);
  virtual GpFontFamily* GetHandle() const;
  // Deletes the family held so far and takes over family.
  virtual void SetHandle(GpFontFamily* family);

 private:
  GpFontFamily* handle = nullptr;
};
