// Times the drawing primitives on a 1600x1000 canvas: the pieces of one static composition.
// Run by hand: build/bench/drawing_bench (median of 20 runs each, in milliseconds).
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "assets/overlay.h"
#include "composer/bmp_image.h"
#include "composer/image_drawing.h"
#include "composer/text_drawing.h"
#include "platform/image_loading.h"

namespace {

// Runs the step twenty times and returns the middle of the sorted times in milliseconds; with an
// even count, index 10 picks the upper of the two middle values.
double MedianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < 20; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Builds an in-memory JPEG at quality 90 from a synthetic pattern: red follows x, green follows y
// and blue follows x XOR y, each wrapping every 256 pixels, so pixel (300, 5) is qRgb(44, 5, 41).
ByteArray Jpeg(int width, int height) {
  QImage photo(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) photo.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "JPEG", 90);
  return ByteArray(data.begin(), data.end());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  GdiplusStartup(&token, &input, nullptr);

  // The memory DC and its 1600x1000 bitmap are made compatible with the screen, and the screen DC
  // is released once both exist.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 1600, 1000);
  ReleaseDC(nullptr, screen);
  // Keeps the DC's original object so it can be selected back later.
  HGDIOBJ previous = SelectObject(dc, canvas);

  const auto overlay = assets::OverlayPng();
  const ByteArray overlayBytes(overlay.begin(), overlay.end());
  const ByteArray material = Jpeg(1920, 1200);
  const Text heiti = "\xBA\xDA\xCC\xE5";

  std::printf("decode material JPEG 1920x1200:  %.2f\n",
              MedianMs([&] { DecodeImage(material.data(), material.size()); }));
  std::printf("draw material stretched:         %.2f\n",
              MedianMs([&] { DrawImageBytes(dc, material, 0, 0, 1600, 1000); }));
  std::printf("decode overlay PNG:              %.2f\n",
              MedianMs([&] { DecodeImage(overlayBytes.data(), overlayBytes.size()); }));
  std::printf("draw overlay at natural size:    %.2f\n",
              MedianMs([&] { DrawImageBytes(dc, overlayBytes, 0, 0, 0, 0); }));
  std::printf("13 texts (brush, font, draw):    %.2f\n", MedianMs([&] {
                // Each text makes and deletes its own brush and font, so their cost is timed too.
                // The fourth text (i == 3) is 11 pixels instead of 13, the first four pass true as
                // the third font argument, and each text moves one pixel right.
                for (int i = 0; i < 13; ++i) {
                  GpSolidFill* brush = MakeSolidBrush(0x0000FF, 255);
                  GpFont* font = MakeFont(heiti, i == 3 ? 11.0f : 13.0f, i < 4, UnitPixel);
                  DrawTextAt(dc, heiti + "QQ12345678", 565 + i, 552, brush, font);
                  DeleteBrushHandle(brush);
                  DeleteFontHandle(font);
                }
              }));
  // Restoring the original object deselects the canvas before it is read into a BMP and later
  // deleted.
  SelectObject(dc, previous);
  ByteArray bmp;
  // The last run's bytes stay in bmp for the decoding step that follows.
  std::printf("BMP file image 1600x1000x32:     %.2f\n", MedianMs([&] { bmp = BitmapToBmpBytes(canvas); }));
  std::printf("decode BMP file image:           %.2f\n",
              MedianMs([&] { DecodeImage(bmp.data(), bmp.size()); }));
  DeleteObject(canvas);
  DeleteDC(dc);
  GdiplusShutdown(token);
  return 0;
}
