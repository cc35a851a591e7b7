// Peak memory and time of an animated generation from long sources: GIFs of 100, 1,000 and
// 5,000 one-pixel frames, each run in a process of its own through the window's generate handler
// (check, composition, written file, message). A generation may hold the animation once on top
// of what a short one needs, so the peak of each run should stay within the 100-frame peak plus
// the size of the skin it wrote; a source past the frame limit must be refused within a second.
// Run by hand from the top folder: build/bench/long_animation_bench [FRAMES...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "platform/gui/whole_files.h"
#include "platform/win32/code_pages.h"
#include "support/file_bytes.h"
#include "support/gif_bytes.h"
#include "support/interaction_recorder.h"

namespace {

// Prints: frames, seconds, peak RSS in MB, bytes written, and the message shown (first line).
int RunOne(int frames, char* program) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;  // the cache folder and the material
  qputenv("XDG_CACHE_HOME", folder.path().toLocal8Bit());
  int argc = 1;
  char* argv[] = {program, nullptr};
  QApplication app(argc, argv);
  GifBytes gif;
  gif.Header(1, 1, {0xFF0000, 0x0000FF}).Loop(0);
  for (int i = 0; i < frames; ++i) gif.Control(4, 1).Frame(0, 0, 1, 1, {static_cast<std::uint8_t>(i % 2)});
  const std::string material = gif.End().Save(folder.filePath("material.gif").toStdString());

  InteractionRecorder recorder;
  MainWindow window;
  window.单选框2.click();
  window.编辑框1.SetText("tests/fixtures/portrait.jpg");
  window.编辑框15.SetText(material);
  for (GuiEditBox* box : {&window.编辑框2, &window.编辑框3, &window.编辑框4, &window.编辑框5,
                          &window.编辑框6, &window.编辑框9, &window.编辑框12})
    box->SetText("1");
  const Text output = ProgramFolder() + "/" + AnsiFromUtf8("QQ空间素材.gif");
  RemoveFile(output);

  const auto start = std::chrono::steady_clock::now();
  window.OnGenerateAnimatedClicked();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const std::size_t written = FileBytes(output).size();
  RemoveFile(output);
  std::string message = recorder.messages.empty() ? "(none)" : QString::fromUtf8(AnsiToQString(recorder.messages[0].text).toUtf8()).toStdString();
  for (char& c : message)
    if (c == '\r' || c == '\n') c = ' ';
  std::printf("%6d %8.2f %8ld %10zu  %s\n", frames, seconds, usage.ru_maxrss / 1024, written, message.c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--one") return RunOne(std::atoi(argv[2]), argv[0]);
  std::vector<std::string> counts;
  for (int i = 1; i < argc; ++i) counts.emplace_back(argv[i]);
  if (counts.empty()) counts = {"100", "1000", "5000"};
  std::printf("%6s %8s %8s %10s  %s\n", "frames", "seconds", "RSS MB", "bytes", "message");
  std::fflush(stdout);
  for (const std::string& count : counts) {
    const pid_t child = fork();
    if (child == 0) {
      execl(argv[0], argv[0], "--one", count.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  return 0;
}
