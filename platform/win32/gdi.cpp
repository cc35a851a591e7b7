#include <QImage>
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/live_objects.h"

namespace {

// A bitmap larger than this is refused rather than allocated: the program's canvases are
// 1600x1000, and a 32-bit process could never hold a bitmap of gigabytes either.
constexpr qsizetype kMaxBitmapBytes = qsizetype{1} << 28;

int g_screenBitsPerPixel = 32;

// Every live handle is registered, so that a stale or foreign handle is refused, not followed.
std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> g_bitmaps;
std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> g_deviceContexts;

// The 1x1 monochrome bitmap that every new memory device context holds; shared and never freed.
GdiObject* StockBitmap() {
  static GdiObject* stock = [] {
    auto* object = new GdiObject;
    object->image = QImage(1, 1, QImage::Format_Mono);
    object->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    object->image.fill(0);
    object->stock = true;
    return object;
  }();
  return stock;
}

GdiObject* LiveBitmap(HGDIOBJ object) {
  if (object == nullptr) return nullptr;
  if (object == StockBitmap()) return object;
  return g_bitmaps.contains(object) ? object : nullptr;
}

DeviceContext* LiveDeviceContext(HDC dc) {
  return dc != nullptr && g_deviceContexts.contains(dc) ? dc : nullptr;
}

HDC NewDeviceContext(bool screen) {
  auto dc = std::make_unique<DeviceContext>();
  dc->screen = screen;
  if (!screen) dc->selected = StockBitmap();
  HDC handle = dc.get();
  g_deviceContexts.emplace(handle, std::move(dc));
  CountLive(LiveKind::DeviceContext, +1);
  return handle;
}

void EraseDeviceContext(DeviceContext* dc) {
  if (dc->selected != nullptr && !dc->selected->stock) dc->selected->selectedInto = nullptr;
  g_deviceContexts.erase(dc);
  CountLive(LiveKind::DeviceContext, -1);
}

QImage::Format FormatForDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 32: return QImage::Format_RGB32;
    case 24: return QImage::Format_BGR888;  // bytes blue, green, red: a BMP row as it is
    case 16: return QImage::Format_RGB555;  // blue in the low bits, top bit unused
    case 1: return QImage::Format_Mono;
    default: return QImage::Format_Invalid;
  }
}

int DepthOf(const GdiObject& bitmap) { return bitmap.image.depth(); }

std::uint32_t DibRowBytes(std::int64_t width, int bitsPerPixel) {
  return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

}  // namespace

QImage* DrawingSurface(HDC dc) {
  DeviceContext* live = LiveDeviceContext(dc);
  if (live == nullptr || live->selected == nullptr || live->selected->stock) return nullptr;
  return &live->selected->image;
}

void SetScreenBitsPerPixel(int bitsPerPixel) {
  if (bitsPerPixel == 32 || bitsPerPixel == 24 || bitsPerPixel == 16)
    g_screenBitsPerPixel = bitsPerPixel;
}

HDC GetDC(HWND hwnd) {
  if (hwnd != nullptr) return nullptr;  // the layer has no windows of its own to draw on
  return NewDeviceContext(true);
}

int ReleaseDC(HWND, HDC dc) {
  DeviceContext* live = LiveDeviceContext(dc);
  if (live == nullptr || !live->screen) return 0;
  EraseDeviceContext(live);
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && LiveDeviceContext(dc) == nullptr) return nullptr;
  return NewDeviceContext(false);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DeviceContext* live = LiveDeviceContext(dc);
  if (live == nullptr || width <= 0 || height <= 0) return nullptr;
  int depth = live->screen ? g_screenBitsPerPixel : DepthOf(*live->selected);
  QImage::Format format = FormatForDepth(depth);
  if (static_cast<std::int64_t>(DibRowBytes(width, depth)) * height > kMaxBitmapBytes)
    return nullptr;
  auto bitmap = std::make_unique<GdiObject>();
  bitmap->image = QImage(width, height, format);
  if (bitmap->image.isNull()) return nullptr;
  if (format == QImage::Format_Mono) bitmap->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  bitmap->image.fill(0);
  HBITMAP handle = bitmap.get();
  g_bitmaps.emplace(handle, std::move(bitmap));
  CountLive(LiveKind::Bitmap, +1);
  return handle;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* live = LiveDeviceContext(dc);
  GdiObject* bitmap = LiveBitmap(object);
  if (live == nullptr || live->screen || bitmap == nullptr) return nullptr;
  GdiObject* previous = live->selected;
  if (previous == bitmap) return previous;
  if (!bitmap->stock && bitmap->selectedInto != nullptr) return nullptr;  // held elsewhere
  if (!previous->stock) previous->selectedInto = nullptr;
  if (!bitmap->stock) bitmap->selectedInto = live;
  live->selected = bitmap;
  return previous;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  GdiObject* bitmap = LiveBitmap(object);
  if (bitmap == nullptr || size < 0) return 0;
  if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
  BITMAP description{};
  description.bmWidth = bitmap->image.width();
  description.bmHeight = bitmap->image.height();
  // A device-dependent bitmap's rows are counted in whole 16-bit words.
  description.bmWidthBytes = (bitmap->image.width() * DepthOf(*bitmap) + 15) / 16 * 2;
  description.bmPlanes = 1;
  description.bmBitsPixel = static_cast<std::uint16_t>(DepthOf(*bitmap));
  int count = std::min(size, static_cast<int>(sizeof description));
  std::memcpy(out, &description, static_cast<std::size_t>(count));
  return count;
}

int GetDIBits(HDC dc, HBITMAP bitmapHandle, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage) {
  GdiObject* bitmap = LiveBitmap(bitmapHandle);
  if (LiveDeviceContext(dc) == nullptr || bitmap == nullptr || info == nullptr ||
      usage != DIB_RGB_COLORS || bitmap->selectedInto != nullptr)
    return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const QImage& image = bitmap->image;
  const int depth = DepthOf(*bitmap);

  if (bits == nullptr) {
    if (header.biBitCount != 0) return 0;  // only the format query is offered without a buffer
    header.biWidth = image.width();
    header.biHeight = image.height();
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(depth);
    header.biCompression = (depth == 16 || depth == 32) ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = DibRowBytes(image.width(), depth) * static_cast<std::uint32_t>(image.height());
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    return image.height();
  }

  // Rows are copied only where no colour table or bit masks need writing: the caller's
  // BITMAPINFO may have no room for them.
  const int wanted = header.biBitCount;
  QImage::Format format = FormatForDepth(wanted);
  if ((wanted != 16 && wanted != 24 && wanted != 32) || header.biCompression != BI_RGB ||
      header.biWidth != image.width() || header.biHeight != image.height())
    return 0;
  const std::uint32_t rowBytes = DibRowBytes(image.width(), wanted);
  header.biSizeImage = rowBytes * static_cast<std::uint32_t>(image.height());
  header.biClrUsed = 0;
  header.biClrImportant = 0;
  if (start >= static_cast<UINT>(image.height())) return 0;
  const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(image.height()) - start));

  // Same format: a shallow copy, so the rows are copied once, straight into the buffer.
  const QImage source = image.format() == format ? image : image.convertToFormat(format);
  if (source.isNull()) return 0;
  // The pixels alone: the fill at the end of an image's line is not initialised.
  const std::size_t copy = (static_cast<std::size_t>(image.width()) * wanted + 7) / 8;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (int i = 0; i < count; ++i) {
    const int y = image.height() - 1 - (static_cast<int>(start) + i);  // bottom row first
    std::uint8_t* row = out + static_cast<std::size_t>(i) * rowBytes;
    std::memcpy(row, source.constScanLine(y), copy);
    std::memset(row + copy, 0, rowBytes - copy);
  }
  return count;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* bitmap = LiveBitmap(object);
  // The stock bitmap is never deleted; a selected bitmap stays until it is deselected.
  if (bitmap == nullptr || bitmap->stock || bitmap->selectedInto != nullptr) return 0;
  g_bitmaps.erase(bitmap);
  CountLive(LiveKind::Bitmap, -1);
  return 1;
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* live = LiveDeviceContext(dc);
  if (live == nullptr || live->screen) return 0;
  EraseDeviceContext(live);
  return 1;
}
