// Times the animated skin: ComposeAnimatedSkin on a GIF material and the writing of the output
// file, as the program generates it, with the benchmark profile (bench/bench_support.h). Prints the
// time per frame (of the generation, and of the whole process from its start to the written
// file), the peak resident memory at that point, and the mean PSNR of the written frames, read
// back with Qt's GIF reader, against the unquantised frames drawn the same way (one canvas never
// cleared: each source frame stretched, then the overlay, avatar and texts).
// Run by hand: build/bench/animated_skin_bench INPUT.gif [PORTRAIT] for one input; without
// arguments, build/bench-inputs/anim10.gif and anim50.gif (bench/make_inputs) each in a process
// of its own, so that each peak is its own.
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The mean PSNR of the GIF's frames (Qt's reader) against the frames the composition quantised.
double MeanPsnr(const Text& gifPath, const Text& material, const ProfileForm& form, int& frames) {
  QImageReader written(AnsiToQString(gifPath), "gif");
  GifDecoder decoder;
  decoder.Create();
  decoder.Open(material);
  const int sourceFrames = decoder.GetImageInfo().frameCount;
  const Canvas canvas = MakeCanvas();
  double sum = 0;
  frames = 0;
  for (int n = 1; n <= sourceFrames && written.canRead(); ++n) {
    DrawImageBytes(canvas.dc, decoder.GetFrameImage(n), 0, 0, 1600.0f, 1000.0f);
    DrawOverlayAvatarAndTexts(canvas.dc, form);
    const ByteArray reference = SerialiseCanvas(canvas);
    SelectObject(canvas.dc, canvas.bitmap);
    sum += Psnr(written.read(), DecodeImage(reference.data(), reference.size()));
    ++frames;
  }
  SelectObject(canvas.dc, canvas.previous);
  DeleteCanvas(canvas);
  if (frames != sourceFrames || written.canRead()) frames = -1;  // the counts differ
  return frames > 0 ? sum / frames : 0;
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
  int frames = 0;
  const double psnr = MeanPsnr(output, material, form, frames);
  if (frames <= 0) {
    std::fprintf(stderr, "%s: the written GIF has not one frame per source frame\n", material.c_str());
    return 1;
  }
  std::printf("%-12s %6d %10.1f %10.1f %8ld %9.2f %9zu\n", QFileInfo(AnsiToQString(material)).fileName().toLocal8Bit().constData(),
              frames, ms / frames, processMs / frames, usage.ru_maxrss / 1024, psnr, form.picture().size());
  GdiplusShutdown(token);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunOne(argc, argv);
  std::printf("%-12s %6s %10s %10s %8s %9s %9s\n", "input", "frames", "ms/frame", "proc/frame", "RSS MB",
              "PSNR dB", "bytes");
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
