#pragma once
// What a device context and a bitmap are inside the layer; the imaging layer draws through this.
#include <QImage>

#include "platform/win32/gdi.h"

struct GdiObject {
  QImage image;
  DeviceContext* selectedInto = nullptr;  // the memory device context holding it, if any
  bool stock = false;                     // the shared 1x1 bitmap of a new device context
};

struct DeviceContext {
  bool screen = false;
  GdiObject* selected = nullptr;  // memory device contexts only
};

// The image of the bitmap that dc holds for drawing: null for a handle that is not a live
// device context, for the screen's device context and for one that holds the stock bitmap.
QImage* DrawingSurface(HDC dc);
