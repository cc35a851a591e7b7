/*
 * Makes, serialises and deletes the composition canvas in this order: MakeCanvas, drawing on dc,
 * SerialiseCanvas (the bitmap is left deselected), then DeleteCanvas. Between serialisations the
 * caller selects the bitmap back to keep drawing.
 */
#include "composer/canvas.h"

#include "composer/bmp_image.h"

Canvas MakeCanvas() {
  Canvas canvas;
  HDC screen = GetDC(nullptr);
  canvas.dc = CreateCompatibleDC(screen);
  canvas.bitmap = CreateCompatibleBitmap(screen, kSkinWidth, kSkinHeight);
  ReleaseDC(nullptr, screen);
  canvas.previous = SelectObject(canvas.dc, canvas.bitmap);
  return canvas;
}

ByteArray SerialiseCanvas(const Canvas& canvas) {
  SelectObject(canvas.dc, canvas.previous);
  return BitmapToBmpBytes(canvas.bitmap);
}

void DeleteCanvas(const Canvas& canvas) {
  DeleteObject(canvas.bitmap);
  DeleteDC(canvas.dc);
}
