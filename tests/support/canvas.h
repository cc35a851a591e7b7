#pragma once
// A canvas made the way the compositions make theirs, and the live-object counts printed.
#include <gtest/gtest.h>

#include <QImage>
#include <ostream>

#include "platform/win32/gdi.h"
#include "platform/win32/gdi_internal.h"
#include "platform/win32/live_objects.h"

inline void PrintTo(const LiveObjects& o, std::ostream* out) {
  *out << "{graphics " << o.graphics << ", images " << o.images << ", fonts " << o.fonts
       << ", families " << o.fontFamilies << ", brushes " << o.brushes << ", DCs "
       << o.deviceContexts << ", bitmaps " << o.bitmaps << ", streams " << o.streams
       << ", blocks " << o.blocks << "}";
}

// A memory device context compatible with the screen, holding a bitmap of the screen's depth.
class TestCanvas {
 public:
  TestCanvas(int width, int height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    previous = SelectObject(dc, bitmap);
  }
  ~TestCanvas() {
    if (previous != nullptr) SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  TestCanvas(const TestCanvas&) = delete;
  TestCanvas& operator=(const TestCanvas&) = delete;

  // Gives the device context its stock bitmap back, so that the bitmap can be serialised.
  void Release() {
    SelectObject(dc, previous);
    previous = nullptr;
  }
  QImage& pixels() { return bitmap->image; }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
};
