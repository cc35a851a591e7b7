#pragma once
// The drawing surface of one composition: a memory device context compatible with the screen
// with a 1600x1000 bitmap of the screen's colour depth selected into it. It is never cleared.
#include "platform/win32/gdi.h"
#include "platform/win32/types.h"

inline constexpr int kSkinWidth = 1600;
inline constexpr int kSkinHeight = 1000;

struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;  // what dc held before the canvas bitmap was selected
};

// The bitmap is made compatible with the screen's device context, not with the new memory
// device context, which would give a one-bit bitmap.
Canvas MakeCanvas();
// Selects the remembered object back, so that no device context holds the canvas bitmap, and
// returns the bitmap's BMP file image. The bitmap stays deselected.
ByteArray SerialiseCanvas(const Canvas& canvas);
// Deletes the (deselected) canvas bitmap, then the memory device context.
void DeleteCanvas(const Canvas& canvas);
