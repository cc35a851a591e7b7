// Times the animated skin: ComposeAnimatedSkin on a GIF material and the writing of the output
// file, as the program generates it, with the benchmark profile (bench/bench_support.h). Prints the
// time per frame (of the generation, and of the whole process from its start to the written
// file), the peak resident memory at that point, and the mean PSNR of the written frames, read
// back with Qt's GIF reader, against the unquantised frames drawn the same way (one canvas never
// cleared: each source frame stretched, then the overlay, avatar and texts). Against the same
// frames: the share of still pixels (equal in two consecutive unquantised frames) whose written
// colour changes between the two, and in how many frames each chosen text colour arrives exact
// (every pixel of that colour written as that colour), as "exact of colours x frames".
// Run by hand: build/bench/animated_skin_bench INPUT.gif [PORTRAIT] for one input; without
// arguments, build/bench-inputs/anim10.gif and anim50.gif (bench/make_inputs) each in a process
// of its own, so that each peak is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "composer/animated_skin.h"
#include "composer/canvas.h"
#include "composer/image_drawing.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gif/gif.h"
#include "platform/gui/whole_files.h"
#include "platform/imaging/image_loading.h"
#include "support/photo_like.h"

namespace {

// Milliseconds since this process started (the kernel counts in clock ticks: 10 ms steps).
double ProcessAgeMs() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // Field 22, starttime; the fields after the command name, which ends with ')', start at 3.
  std::size_t at = line.rfind(')') + 2;
  for (int field = 3; field < 22; ++field) at = line.find(' ', at) + 1;
  const double startMs = std::stod(line.substr(at)) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startMs;
}

// How the written frames hold up against the unquantised ones.
struct Quality {
  int frames = 0;        // -1 when the written GIF has another number of frames
  double meanPsnr = 0;   // dB
  long stillPixels = 0;  // pixels equal in two consecutive unquantised frames, over all pairs
  long stillChanged = 0;  // of those, the ones whose written colour changes between the two
  int colourFrames = 0;  // chosen text colours times frames
  int exactColourFrames = 0;  // of those, where every pixel of that colour is written as it
};

// The chosen text colours of the form, each once.
std::vector<QRgb> TextColours(const ProfileForm& form) {
  std::vector<QRgb> colours;
  for (const ProfileField& field : kProfileFields) {
    const ColourValue value = form.ReadColour(field.picker);
    const QRgb colour = qRgb(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
  }
  return colours;
}

// Counts still pixels that changed and text colours that stayed exact, for one written frame
// against its reference and the frame pair before it.
void CountStillAndExact(const QImage& written, const QImage& reference, const QImage& lastWritten,
                        const QImage& lastReference, const std::vector<QRgb>& colours, Quality& quality) {
  std::vector<bool> exact(colours.size(), true);
  for (int y = 0; y < reference.height(); ++y) {
    const auto* out = reinterpret_cast<const QRgb*>(written.constScanLine(y));
    const auto* ref = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    for (int x = 0; x < reference.width(); ++x) {
      for (std::size_t c = 0; c < colours.size(); ++c)
        if (ref[x] == colours[c] && out[x] != colours[c]) exact[c] = false;
      if (lastReference.isNull() || lastReference.pixel(x, y) != ref[x]) continue;
      ++quality.stillPixels;
      quality.stillChanged += lastWritten.pixel(x, y) != out[x];
    }
  }
  quality.colourFrames += static_cast<int>(colours.size());
  quality.exactColourFrames += static_cast<int>(std::count(exact.begin(), exact.end(), true));
}

// The written GIF's frames (Qt's reader) against the frames the composition quantised.
Quality Measure(const Text& gifPath, const Text& material, const ProfileForm& form) {
  QImageReader written(AnsiToQString(gifPath), "gif");
  GifDecoder decoder;
  decoder.Create();
  decoder.Open(material);
  const int sourceFrames = decoder.GetImageInfo().frameCount;
  const std::vector<QRgb> colours = TextColours(form);
  const Canvas canvas = MakeCanvas();
  Quality quality;
  double sum = 0;
  QImage lastWritten, lastReference;
  for (int n = 1; n <= sourceFrames && written.canRead(); ++n) {
    DrawImageBytes(canvas.dc, decoder.GetFrameImage(n), 0, 0, 1600.0f, 1000.0f);
    DrawOverlayAvatarAndTexts(canvas.dc, form);
    const ByteArray bytes = SerialiseCanvas(canvas);
    SelectObject(canvas.dc, canvas.bitmap);
    const QImage frame = written.read().convertToFormat(QImage::Format_RGB32);
    const QImage reference = DecodeImage(bytes.data(), bytes.size()).convertToFormat(QImage::Format_RGB32);
    sum += Psnr(frame, reference);
    if (frame.size() == reference.size())
      CountStillAndExact(frame, reference, lastWritten, lastReference, colours, quality);
    lastWritten = frame;
    lastReference = reference;
    ++quality.frames;
  }
  SelectObject(canvas.dc, canvas.previous);
  DeleteCanvas(canvas);
  if (quality.frames != sourceFrames || written.canRead()) quality.frames = -1;  // the counts differ
  quality.meanPsnr = quality.frames > 0 ? sum / quality.frames : 0;
  return quality;
}

int RunOne(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;  // the cache folder of this run, and the output
  qputenv("XDG_CACHE_HOME", folder.path().toLocal8Bit());
  QApplication app(argc, argv);
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  GdiplusStartup(&token, &input, nullptr);
  const Text material = argv[1];
  const Text portrait = argc > 2 ? argv[2] : "build/bench-inputs/portrait.jpg";
  BenchForm form(material, portrait);
  const Text output = QStringToAnsi(folder.path()) + "/" + AnsiFromUtf8("QQ空间素材.gif");

  const auto start = std::chrono::steady_clock::now();
  ComposeAnimatedSkin();
  const bool written = !form.picture().empty() && WriteWholeFile(output, form.picture());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double processMs = ProcessAgeMs();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (!written) {
    std::fprintf(stderr, "%s: no animated skin\n", material.c_str());
    return 1;
  }
  const Quality quality = Measure(output, material, form);
  const int frames = quality.frames;
  if (frames <= 0) {
    std::fprintf(stderr, "%s: the written GIF has not one frame per source frame\n", material.c_str());
    return 1;
  }
  std::printf("%-12s %6d %10.1f %10.1f %8ld %9.2f %9zu %8.3f%% %5d/%d\n",
              QFileInfo(AnsiToQString(material)).fileName().toLocal8Bit().constData(), frames, ms / frames,
              processMs / frames, usage.ru_maxrss / 1024, quality.meanPsnr, form.picture().size(),
              quality.stillPixels ? 100.0 * quality.stillChanged / quality.stillPixels : 0.0, quality.exactColourFrames,
              quality.colourFrames);
  GdiplusShutdown(token);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunOne(argc, argv);
  std::printf("%-12s %6s %10s %10s %8s %9s %9s %9s %s\n", "input", "frames", "ms/frame", "proc/frame", "RSS MB",
              "PSNR dB", "bytes", "still chg", "exact colours");
  std::fflush(stdout);
  int failures = 0;
  for (const char* input : {"build/bench-inputs/anim10.gif", "build/bench-inputs/anim50.gif"}) {
    const pid_t child = fork();
    if (child == 0) {
      execl(argv[0], argv[0], input, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return failures == 0 ? 0 : 1;
}
