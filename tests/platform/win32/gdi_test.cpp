/*
 * Tests the program's GDI layer. A bitmap may be selected into only one device context at a time
 * and cannot be deleted while selected. A new memory DC holds a one-bit stock bitmap. Handles are
 * refused after deletion, and CountLiveObjects confirms nothing leaks. A second test sets the
 * screen depth through SetScreenBitsPerPixel, checks the header GetDIBits reports for a
 * format-only query, and checks which row requests it refuses.
 */
#include <gtest/gtest.h>

#include "platform/win32/gdi.h"
#include "support/canvas.h"

namespace {

TEST(Gdi, ABitmapIsHeldByOneDeviceContextAtATime) {
  const LiveObjects before = CountLiveObjects();
  HDC screen = GetDC(nullptr);
  HDC first = CreateCompatibleDC(screen);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 3);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->image.pixel(3, 2), qRgb(0, 0, 0));  // a new bitmap is black
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

  // SelectObject returns what the DC held before: here its stock bitmap, 1 by 1 at one bit per
  // pixel, as the next lines check.
  HGDIOBJ stock = SelectObject(first, bitmap);
  ASSERT_NE(stock, nullptr);
  BITMAP description{};
  ASSERT_EQ(GetObjectA(stock, sizeof description, &description), int{sizeof description});
  EXPECT_EQ(description.bmWidth, 1);
  EXPECT_EQ(description.bmBitsPixel, 1);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);  // held by first
  EXPECT_EQ(DeleteObject(bitmap), 0);                // still selected
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info;
  // Reading the bits is refused too while the bitmap is selected into another DC.
  EXPECT_EQ(GetDIBits(second, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);

  EXPECT_EQ(SelectObject(first, stock), bitmap);
  EXPECT_EQ(SelectObject(second, bitmap), stock);  // free again
  EXPECT_EQ(DeleteDC(second), 1);                    // deleting the DC frees the bitmap
  EXPECT_EQ(DeleteObject(bitmap), 1);
  EXPECT_EQ(DeleteDC(first), 1);
  EXPECT_EQ(CountLiveObjects(), before);
  EXPECT_EQ(DeleteDC(first), 0);  // a stale handle is refused, not followed
  EXPECT_EQ(GetObjectA(bitmap, sizeof description, &description), 0);
}

TEST(Gdi, TheFormatQueryDescribesTheBitmapAtTheScreensDepth) {
  struct Case {
    int bitsPerPixel;
    std::uint32_t compression, imageBytes;
  };
  // biSizeImage counts rows padded to four bytes: 5 pixels take 20 bytes at 32 bits, 15 rounded up
  // to 16 at 24 bits, and 10 rounded up to 12 at 16 bits, each times 3 rows.
  for (const Case& c : {Case{32, BI_BITFIELDS, 5 * 4 * 3}, Case{24, BI_RGB, 16 * 3},
                        Case{16, BI_BITFIELDS, 12 * 3}}) {
    SetScreenBitsPerPixel(c.bitsPerPixel);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 5, 3);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info;
    // With a null buffer and zero lines, GetDIBits only fills in the header, and must return
    // nonzero for it.
    EXPECT_NE(GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
    const BITMAPINFOHEADER& h = info.bmiHeader;
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, c.bitsPerPixel);
    EXPECT_EQ(h.biCompression, c.compression);
    EXPECT_EQ(h.biSizeImage, c.imageBytes);
    // Rows are given only as plain colour values at 16, 24 or 32 bits.
    std::uint8_t rows[64];
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = BI_RGB;
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 3, rows, &info, DIB_RGB_COLORS), 0);
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_BITFIELDS;
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 3, rows, &info, DIB_RGB_COLORS), 0);
    info.bmiHeader.biCompression = BI_RGB;
    EXPECT_EQ(GetDIBits(screen, bitmap, 1, 5, rows, &info, DIB_RGB_COLORS), 2);  // rows 1 and 2
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
  }
  // Leaves the screen depth at 32 bits for the tests that follow, since the setting outlives this
  // test.
  SetScreenBitsPerPixel(32);
}

}  // namespace
