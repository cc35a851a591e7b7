// Times the still skin: ComposeStaticSkin, the whole generation the program runs for it
// (composition, ConvertImageBytes to PNG into "QQ空间素材.jpg", ConvertImageFile of that file into a
// JPEG of quality 100 in place), and each stage of both on its own, on bench/make_inputs'
// 1600x1200 JPEG material with the benchmark profile (bench/bench_support.h).
// Run by hand: build/bench/static_skin_bench [RUNS [MATERIAL [PORTRAIT]]] (default 20 runs,
// build/bench-inputs/material.jpg and portrait.jpg); medians in milliseconds. The whole process
// (start-up, one generation, exit) is timed too, by running this program again with "once"
// (static_skin_bench once MATERIAL PORTRAIT [OUT.jpg] generates one skin, kept as OUT.jpg).
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/overlay.h"
#include "bench_support.h"
#include "composer/canvas.h"
#include "composer/image_drawing.h"
#include "composer/re_encoding.h"
#include "composer/static_skin.h"
#include "composer/text_drawing.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gui/whole_files.h"
#include "platform/imaging/image_converter.h"
#include "platform/imaging/image_loading.h"
#include "platform/imaging/png_writer.h"
#include "support/file_bytes.h"

namespace {

// What the program does when the still skin is generated, minus the messages; true on success.
bool GenerateStaticSkin(BenchForm& form, const Text& path) {
  // Each step runs only if the one before it worked: an empty picture skips both conversions, and
  // a ConvertImageBytes result other than 1 skips ConvertImageFile. Encoder 5 is PNG, and the JPEG
  // conversion then rewrites that same file in place.
  ComposeStaticSkin();
  return !form.picture().empty() && ConvertImageBytes(form.picture(), 5, path) == 1 &&
         ConvertImageFile(path, path, false, 101, true, 0);
}

// Encodes image as a whole file through Qt's writer into memory at the given quality, so the JPEG
// stage can be timed apart from ConvertImageFile.
QByteArray QtEncode(const QImage& image, const char* format, int quality) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.write(image);
  return data;
}

// The time runs from before fork until the child has been reaped, so it covers start-up, one
// "once" generation and exit. It is -1 unless the child exited with status 0; status 127 means
// execl failed.
double WholeProcessMs(const char* self, const Text& material, const Text& portrait) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(self, self, "once", material.c_str(), portrait.c_str(), static_cast<char*>(nullptr));
    // _exit rather than exit, so the forked copy runs none of the parent's exit handlers and
    // flushes none of its stdio buffers.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // In "once" mode argv[1] is the word itself and runs is 1. Otherwise argv[1] is RUNS: "7" gives
  // 7, no argument gives 20, and a non-number gives atoi's 0, raised to 1 by std::max.
  const bool once = argc > 1 && std::string(argv[1]) == "once";
  const int runs = once ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const Text material = argc > 2 ? argv[2] : "build/bench-inputs/material.jpg";
  const Text portrait = argc > 3 ? argv[3] : "build/bench-inputs/portrait.jpg";
  // Both inputs are checked before Qt or GDI+ is started, so a missing file fails at once with
  // exit status 1.
  if (!FileExists(material) || !FileExists(portrait)) {
    std::fprintf(stderr, "no %s or %s (run bench/make_inputs)\n", material.c_str(), portrait.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  GdiplusStartup(&token, &input, nullptr);
  BenchForm form(material, portrait);
  QTemporaryDir folder;
  // The file name is converted from UTF-8 to the program's ANSI text, the form the file functions
  // take. The file lives in the temporary folder, which removes it when the program exits.
  const Text path = QStringToAnsi(folder.path()) + "/" + AnsiFromUtf8("QQ空间素材.jpg");
  if (once) {
    // With a fourth argument after the program name, the generated file is copied there. A failed
    // copy, like a failed generation, exits with 1, which WholeProcessMs reports as -1.
    const bool ok = GenerateStaticSkin(form, path) && (argc < 5 || WriteWholeFile(argv[4], FileBytes(path)));
    GdiplusShutdown(token);
    return ok ? 0 : 1;
  }

  std::printf("%d runs each, median ms\n\ncomposition stages:\n", runs);
  // A single canvas serves every drawing stage. Each run draws over the previous one, because the
  // canvas is never cleared.
  const Canvas canvas = MakeCanvas();
  const auto overlay = assets::OverlayPng();
  const ByteArray overlayBytes(overlay.begin(), overlay.end());
  const QString materialName = AnsiToQString(material);
  std::printf("  decode the material JPEG            %7.1f\n", MedianMs([&] { DecodeImageFile(materialName); }, runs));
  std::printf("  draw the material (decode included) %7.1f\n",
              MedianMs([&] { DrawImageFile(canvas.dc, material, 0, 0, 1600.0f, 1000.0f); }, runs));
  std::printf("  decode the overlay PNG              %7.1f\n",
              MedianMs([&] { DecodeImage(overlayBytes.data(), overlayBytes.size()); }, runs));
  std::printf("  draw the overlay (decode included)  %7.1f\n",
              MedianMs([&] { DrawImageBytes(canvas.dc, overlayBytes, 0, 0); }, runs));
  std::printf("  draw the avatar (decode included)   %7.1f\n",
              MedianMs([&] { DrawImageFile(canvas.dc, portrait, 381, 362, 101.0f, 101.0f); }, runs));
  std::printf("  13 texts (brush, font, draw)        %7.1f\n", MedianMs([&] { DrawProfileTexts(canvas.dc, form); }, runs));
  ByteArray bmp;
  std::printf("  BMP file image of the canvas        %7.1f\n", MedianMs([&] {
                // SerialiseCanvas leaves the bitmap deselected, so it is selected again after each
                // run for the following stages to draw on.
                bmp = SerialiseCanvas(canvas);
                SelectObject(canvas.dc, canvas.bitmap);
              }, runs));
  // The original object is restored before DeleteCanvas, which expects the bitmap to be
  // deselected.
  SelectObject(canvas.dc, canvas.previous);
  DeleteCanvas(canvas);

  std::printf("\nconversion stages:\n");
  QImage decoded;
  std::printf("  decode the BMP file image           %7.1f\n",
              MedianMs([&] { decoded = DecodeImage(bmp.data(), bmp.size()); }, runs));
  QByteArray png;
  std::printf("  PNG encoding (stored, unfiltered)   %7.1f\n",
              MedianMs([&] { (void)EncodeUnfilteredPng(decoded, 0, &png); }, runs));
  // decoded is replaced by what the PNG decodes to, so the JPEG stage encodes the PNG round trip,
  // as the generation's second conversion does.
  std::printf("  decode that PNG                     %7.1f\n", MedianMs([&] {
                decoded = DecodeImage(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                      static_cast<std::size_t>(png.size()));
              }, runs));
  std::printf("  JPEG encoding, quality 100          %7.1f\n",
              MedianMs([&] { QtEncode(decoded, "jpeg", 100); }, runs));

  std::printf("\nwhole steps:\n");
  std::printf("  ComposeStaticSkin                   %7.1f\n", MedianMs([] { ComposeStaticSkin(); }, runs));
  // One copy of the composed picture, so every conversion run starts from the same bytes.
  const ByteArray picture = form.picture();
  std::printf("  ConvertImageBytes to PNG (file)     %7.1f\n",
              MedianMs([&] { ConvertImageBytes(picture, 5, path); }, runs));
  std::vector<double> times;
  // ConvertImageFile converts path in place, so each run first writes a fresh PNG there, untimed,
  // and times one conversion alone. The median is taken by hand: with 20 runs it is sorted element
  // 10, the upper of the two middle values.
  for (int i = 0; i < runs; ++i) {
    ConvertImageBytes(picture, 5, path);
    times.push_back(MedianMs([&] { ConvertImageFile(path, path, false, 101, true, 0); }, 1));
  }
  std::sort(times.begin(), times.end());
  std::printf("  ConvertImageFile PNG -> JPEG 100    %7.1f\n", times[times.size() / 2]);
  bool ok = true;
  // ok only ever goes from true to false. The call comes before "&& ok", so the generation runs
  // every time even after a failure.
  std::printf("  whole generation                    %7.1f\n",
              MedianMs([&] { ok = GenerateStaticSkin(form, path) && ok; }, runs));
  std::printf("  whole process (start-up, 1 run)     %7.1f\n",
              MedianMs([&] { ok = WholeProcessMs(argv[0], material, portrait) >= 0 && ok; }, std::min(runs, 5)));
  // path holds the last in-process generation's JPEG. The "once" children write into folders of
  // their own.
  std::printf("  output: %zu bytes of JPEG%s\n", FileBytes(path).size(), ok ? "" : "; A GENERATION FAILED");
  GdiplusShutdown(token);
  return ok ? 0 : 1;
}
