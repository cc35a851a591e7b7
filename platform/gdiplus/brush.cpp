/*
 * Creates solid brushes from an ARGB colour and deletes them, each call first checking the layer
 * and its pointer argument.
 */
#include "platform/gdiplus/internal.h"

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush) {
  if (const GpStatus status = BeginHandingOut(brush); status != Ok) return status;
  *brush = new GpBrush(colour);
  return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (brush == nullptr) return InvalidParameter;
  delete brush;
  return Ok;
}
