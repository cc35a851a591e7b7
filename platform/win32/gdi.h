#pragma once
// The device contexts and bitmaps of the drawing surface. A bitmap is an image in the screen's
// pixel format; a memory device context holds one selected bitmap at a time (a 1x1 stock
// bitmap when it is made).
#include <cstdint>

#include "platform/win32/types.h"

struct GdiObject;
struct DeviceContext;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiObject*;
using HDC = DeviceContext*;
using HWND = void*;

struct BITMAP {
  std::int32_t bmType;
  std::int32_t bmWidth;
  std::int32_t bmHeight;
  std::int32_t bmWidthBytes;
  std::uint16_t bmPlanes;
  std::uint16_t bmBitsPixel;
  void* bmBits;
};

struct BITMAPINFOHEADER {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  std::uint8_t rgbBlue;
  std::uint8_t rgbGreen;
  std::uint8_t rgbRed;
  std::uint8_t rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFO) == 44);

constexpr UINT DIB_RGB_COLORS = 0;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

// The screen's device context (hwnd null). Held until ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// A memory device context compatible with dc (null: the screen), holding the stock bitmap.
HDC CreateCompatibleDC(HDC dc);
// A width x height bitmap in dc's format: the screen's depth for the screen's device context,
// one bit per pixel for a memory device context that holds its stock bitmap. Pixels start black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Selects object into dc and returns the object it held before; null on failure (a bitmap that
// another device context holds, a null argument).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Copies at most size bytes of the object's BITMAP description into out; returns the count.
int GetObjectA(HGDIOBJ object, int size, void* out);
// With bits null and biBitCount 0: fills info's header with the bitmap's format (no colour
// table). Otherwise copies lines rows from start (counted from the bottom) in the header's
// format (BI_RGB at 16, 24 or 32 bits per pixel), bottom row first; returns the rows copied.
// Fails (0) for a bitmap that a device context holds.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);

// For tests: the screen's colour depth, 32 (the default), 24 or 16 bits per pixel.
void SetScreenBitsPerPixel(int bitsPerPixel);
