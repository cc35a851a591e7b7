// Times re-encoding a composed 1600x1000 skin (a photo material stretched, the overlay on top)
// from its BMP file image, and the PNG encoder's zlib levels against Qt's default.
// Run by hand: build/bench/re_encoding_bench [material.jpg] (default build/bench-inputs/material.jpg,
// made by bench/make_inputs); median of 20 runs each, in milliseconds.
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <cstdio>

#include "assets/overlay.h"
#include "bench_support.h"
#include "composer/bmp_image.h"
#include "composer/image_drawing.h"
#include "composer/re_encoding.h"
#include "platform/gui/whole_files.h"
#include "platform/imaging/image_loading.h"
#include "support/file_bytes.h"

namespace {

// Qt's PNG writer with quality q (-1: Qt's default, zlib level 6); the file's size.
qsizetype QtPng(const QImage& image, int quality) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(quality);
  writer.write(image);
  return data.size();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const Text materialPath = argc > 1 ? argv[1] : "build/bench-inputs/material.jpg";
  const ByteArray material = FileBytes(materialPath);
  if (material.empty()) {
    std::fprintf(stderr, "no material at %s (run bench/make_inputs)\n", materialPath.c_str());
    return 1;
  }
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  GdiplusStartup(&token, &input, nullptr);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 1600, 1000);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, canvas);
  const auto overlay = assets::OverlayPng();
  DrawImageBytes(dc, material, 0, 0, 1600, 1000);
  DrawImageBytes(dc, ByteArray(overlay.begin(), overlay.end()), 0, 0);
  SelectObject(dc, previous);
  const ByteArray bmp = BitmapToBmpBytes(canvas);
  DeleteObject(canvas);
  DeleteDC(dc);

  const char* names[] = {"", "BMP", "JPEG", "GIF", "TIFF", "PNG"};
  for (int encoder = 1; encoder <= 5; ++encoder) {
    ByteArray out;
    const double ms = MedianMs([&] { ConvertImageBytes(bmp, encoder, Text(), out); }, 20);
    std::printf("ConvertImageBytes to %-4s  %8.2f ms  %9zu bytes\n", names[encoder], ms, out.size());
  }
  const QImage decoded = DecodeImage(bmp.data(), bmp.size());
  const struct { const char* name; int quality; } levels[] = {
      {"zlib 1 (quality 80)", 80}, {"zlib 2 (quality 70)", 70}, {"zlib 3 (quality 60)", 60},
      {"Qt default (zlib 6)", -1}};
  for (const auto& level : levels) {
    qsizetype size = 0;
    const double ms = MedianMs([&] { size = QtPng(decoded, level.quality); }, 20);
    std::printf("PNG writer, %-20s %8.2f ms  %9lld bytes\n", level.name, ms,
                static_cast<long long>(size));
  }
  GdiplusShutdown(token);
  return 0;
}
