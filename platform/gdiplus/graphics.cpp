#include "platform/win32/gdi_internal.h"
#include "platform/gdiplus/internal.h"

bool BeginPainting(const GpGraphics& graphics, QPainter& painter) {
  QImage* surface = DrawingSurface(graphics.dc);
  if (surface == nullptr || !painter.begin(surface)) return false;
  painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  return true;
}

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
  if (const GpStatus status = BeginHandingOut(graphics); status != Ok) return status;
  if (dc == nullptr) return InvalidParameter;
  // The screen has no surface here, and the stock bitmap of a new device context is not one to
  // draw on.
  if (DrawingSurface(dc) == nullptr) return GenericError;
  *graphics = new GpGraphics(dc);
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (graphics == nullptr) return InvalidParameter;
  delete graphics;
  return Ok;
}
