#pragma once
// The flat imaging interface: start-up, graphics on a device context, images, font families,
// fonts, solid brushes, text from a point, and the built-in image encoders. Every call checks
// its arguments first and returns a status; out-parameters are set to null on failure.
#include <cstdint>

#include "platform/win32/gdi.h"
#include "platform/win32/com.h"
#include "platform/win32/types.h"

enum GpStatus {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

using ARGB = std::uint32_t;
using REAL = float;
using ULONG_PTR = std::uintptr_t;

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4 };
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

struct RectF {
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};

struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = 0;
  BOOL SuppressExternalCodecs = 0;
};

struct GpGraphics;
struct GpImage;
using GpBitmap = GpImage;
struct GpFontFamily;
struct GpFont;
struct GpBrush;
using GpSolidFill = GpBrush;
struct GpFontCollection;
struct GpStringFormat;
struct EncoderParameters;

// Start-ups nest: each gives its own token, and the layer runs while any token is live.
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);

GpStatus GdipLoadImageFromFile(const WCHAR* path, GpImage** image);
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height);
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                           REAL height);
GpStatus GdipDisposeImage(GpImage* image);
// Encodes image with the built-in encoder that clsid names (BMP, JPEG, GIF, TIFF, PNG).
GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsid,
                               const EncoderParameters* parameters);

// collection null: the installed fonts.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                      GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, int style, int unit,
                        GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);

// A layout rectangle of zero size draws from its point: the top-left of the first line's box
// at X, Y, neither wrapped nor clipped. length -1: up to the zero unit.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, int length, const GpFont* font,
                        const RectF* layout, const GpStringFormat* format, const GpBrush* brush);
