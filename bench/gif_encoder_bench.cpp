// Times the GIF encoder on skin-sized photo-like frames: AddFrame for every frame plus
// SaveToFile, the quality (PSNR against the frames given) and the peak memory for 10 and 50
// frames, each run in a child process of its own so that the peaks are its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gif/gif.h"
#include "platform/imaging/quantiser.h"
#include "support/bmp_file_image.h"
#include "support/photo_like.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000, kDistinctFrames = 5;

double Milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

void RunEncoder(int frames, const char* path) {
  std::vector<QImage> sources;
  std::vector<ByteArray> pictures;
  for (int i = 0; i < kDistinctFrames; ++i) {
    sources.push_back(PhotoLikeFrame(kWidth, kHeight, i * 7));
    pictures.push_back(BmpFileImage(sources.back()));
  }
  GifImageInfo image;
  image.width = kWidth;
  image.height = kHeight;
  image.comment = "bench";
  GifEncoder encoder;
  encoder.Create(image);
  GifFrameInfo frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.disposal = 2;
  QElapsedTimer timer;
  timer.start();
  for (int n = 0; n < frames; ++n) encoder.AddFrame(frame, pictures[n % kDistinctFrames]);
  const double added = Milliseconds(timer);
  const GifStatus saved = encoder.SaveToFile(path);
  const double total = Milliseconds(timer);
  encoder.Close();

  GifDecoder decoder;
  decoder.Create();
  decoder.Open(path);
  double psnr = 0;
  const int decoded = decoder.GetImageInfo().frameCount;
  for (int n = 1; n <= decoded; ++n) {
    const ByteArray bytes = decoder.GetFrameImage(n);
    psnr += Psnr(QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"),
                 sources[(n - 1) % kDistinctFrames]);
  }
  std::printf("%2d frames: status %d, %d decoded; AddFrame x%d %.0f ms, with SaveToFile %.0f ms = %.1f ms/frame; "
              "mean PSNR %.2f dB; ",
              frames, static_cast<int>(saved), decoded, frames, added, total, total / frames,
              decoded ? psnr / decoded : 0.0);
}

// One frame's colour reduction on this thread alone, as one worker does it.
void RunQuantiser() {
  const QImage source = PhotoLikeFrame(kWidth, kHeight, 3);
  for (float dithering : {1.0f, 0.75f, 0.5f, 0.0f}) {
    QuantiseOptions options;
    options.dithering = dithering;
    QElapsedTimer timer;
    timer.start();
    const int runs = 5;
    QuantisedImage result;
    for (int i = 0; i < runs; ++i) result = QuantiseToPalette(source, options);
    const double ms = Milliseconds(timer) / runs;
    QImage back(result.width, result.height, QImage::Format_RGB32);
    for (int y = 0; y < result.height; ++y)
      for (int x = 0; x < result.width; ++x)
        back.setPixel(x, y, result.palette[result.indices[static_cast<size_t>(y) * result.width + x]]);
    std::printf("QuantiseToPalette 1600x1000, dithering %.2f: %.1f ms, %zu palette entries, PSNR %.2f dB\n",
                dithering, ms, result.palette.size(), Psnr(back, source));
  }
}

}  // namespace

// Each measurement runs in a fresh process (this program again, with an argument): the peaks are
// its own, and libimagequant's OpenMP threads do not survive a fork. No QGuiApplication:
// painting on images needs none.
int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "quantise") {
    RunQuantiser();
    return 0;
  }
  if (argc == 2) {
    RunEncoder(std::atoi(argv[1]), "/tmp/marvoli-gif-bench.gif");
    unlink("/tmp/marvoli-gif-bench.gif");
    return 0;
  }
  std::printf("cores: %u\n", std::thread::hardware_concurrency());
  for (const char* run : {"quantise", "10", "50"}) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      execl(argv[0], argv[0], run, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (std::string(run) != "quantise") std::printf("peak RSS %ld MB\n", usage.ru_maxrss / 1024);
  }
  return 0;
}
