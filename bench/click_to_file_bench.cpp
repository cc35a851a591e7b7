// Times what the user waits for: the generate buttons' handlers in the program's own window, from
// the call to the finished file on disk, the first time in a freshly shown window and again;
// and the program as a whole process (start, one still skin, exit). Beside them, the anchors'
// whole runs on the same inputs (bench/anchors), all interleaved round by round (A B A B), so a
// machine shared with other work weighs on every figure alike. Medians of the rounds.
// Run by hand from the top folder after bench/make_inputs:
//   build/bench/click_to_file_bench [ROUNDS [GIF...]]   (default 3 rounds, anim10.gif)
// MARVOLI_BENCH_BASE=OTHER_BUILD/bench/click_to_file_bench adds that build's figures beside ours
// (before and after a change, in the same rounds). The window's runs write their files into this
// program's folder, as the program writes into its own.
#include <QApplication>
#include <QEventLoop>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_support.h"
#include "mainwindow/main_window.h"
#include "platform/gui/app.h"
#include "platform/gui/whole_files.h"
#include "support/file_bytes.h"
#include "support/interaction_recorder.h"

namespace {

const char kMaterial[] = "build/bench-inputs/material.jpg";
const char kPortrait[] = "build/bench-inputs/portrait.jpg";
const char kOverlay[] = "assets/overlay.png";

// The bench profile typed into the window's boxes, the material and portrait chosen.
void FillWindow(MainWindow& window, const Text& material) {
  GuiEditBox* boxes[] = {&window.编辑框1, &window.编辑框2, &window.编辑框3, &window.编辑框4,
                         &window.编辑框5, &window.编辑框6, &window.编辑框7, &window.编辑框8,
                         &window.编辑框9, &window.编辑框10, &window.编辑框11, &window.编辑框12,
                         &window.编辑框13, &window.编辑框14, &window.编辑框15};
  GuiColourPicker* pickers[] = {&window.颜色选择器1, &window.颜色选择器2, &window.颜色选择器3,
                                &window.颜色选择器4, &window.颜色选择器5, &window.颜色选择器6,
                                &window.颜色选择器7, &window.颜色选择器8, &window.颜色选择器9,
                                &window.颜色选择器10, &window.颜色选择器11, &window.颜色选择器12,
                                &window.颜色选择器13};
  {
    const BenchForm form(material, kPortrait);
    for (int n = 1; n <= 15; ++n) boxes[n - 1]->SetText(form.ReadEditText(static_cast<EditBox>(n)));
    for (int n = 1; n <= 13; ++n) pickers[n - 1]->SetColour(form.ReadColour(static_cast<ColourPicker>(n)));
  }
  SetProfileForm(&window);  // the bench form has let go of it
}

// Lets the shown window's event loop run for a while, as it does before any user can click.
void IdleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

double ElapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// In a fresh window: the first click (the window shown and idle for half a second) and the
// median of `repeats` more. Prints "first repeated" in ms per output frame (1 for a still skin).
int RunWindow(bool animated, const Text& material, int repeats) {
  GuiApplication application;
  InteractionRecorder recorder;  // the message box answered at once, no browser started
  MainWindow window;
  FillWindow(window, material);
  ShowStartWindow(window);
  IdleFor(500);
  const Text output = ProgramFolder() + "/" + AnsiFromUtf8(animated ? "QQ空间素材.gif" : "QQ空间素材.jpg");
  const int frames = animated ? std::max(1, QImageReader(AnsiToQString(material)).imageCount()) : 1;
  std::vector<double> times;
  for (int run = 0; run <= repeats; ++run) {
    RemoveFile(output);
    const auto start = std::chrono::steady_clock::now();
    if (animated)
      window.OnGenerateAnimatedClicked();
    else
      window.OnGenerateStaticClicked();
    times.push_back(ElapsedMs(start) / frames);
    if (FileBytes(output).size() < 100 || recorder.openedAddresses.size() != times.size()) {
      std::fprintf(stderr, "no %s written\n", output.c_str());
      return 1;
    }
  }
  std::sort(times.begin() + 1, times.end());
  std::printf("%.2f %.2f\n", times[0], times[1 + (times.size() - 1) / 2]);
  return 0;
}

// The program's whole life with one still skin: start, window, the click at once, exit.
int RunProcess() {
  GuiApplication application;
  InteractionRecorder recorder;
  MainWindow window;
  FillWindow(window, kMaterial);
  ShowStartWindow(window);
  window.OnGenerateStaticClicked();
  return recorder.openedAddresses.size() == 1 ? 0 : 1;
}

struct Outcome {
  bool ok = false;
  double ms = 0;
  long rssKb = 0;
  std::string out;
};

// Runs a command as a process of its own: wall time, peak resident memory, what it printed.
Outcome Spawn(const std::vector<std::string>& command) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> args;
    for (const std::string& part : command) args.push_back(const_cast<char*>(part.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  Outcome outcome;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) outcome.out.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  outcome.ms = ElapsedMs(start);
  outcome.rssKb = usage.ru_maxrss;
  outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return outcome;
}

struct Figure {
  std::vector<double> values;
  long rssKb = 0;
  void Add(double value, long rss) {
    values.push_back(value);
    rssKb = std::max(rssKb, rss);
  }
  double Median() const {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
};

int Compare(int rounds, const std::vector<std::string>& gifs, const char* self) {
  std::vector<std::pair<std::string, std::string>> builds = {{"ours", self}};
  if (const char* base = std::getenv("MARVOLI_BENCH_BASE")) builds.emplace_back("base", base);
  const std::string anchors = "bench/anchors/";
  std::map<std::string, Figure> figures;
  std::vector<std::string> order;
  auto add = [&](const std::string& name, double value, long rss) {
    if (!figures.contains(name)) order.push_back(name);
    figures[name].Add(value, rss);
  };
  bool ok = true;
  for (int round = 0; round < rounds; ++round) {
    std::fprintf(stderr, "round %d of %d (load %.2f)\n", round + 1, rounds, [] {
      double load = 0;
      getloadavg(&load, 1);
      return load;
    }());
    for (const auto& [name, binary] : builds) {
      Outcome o = Spawn({binary, "window-still", kMaterial, "5"});
      double first = 0, repeated = 0;
      ok = ok && o.ok && std::sscanf(o.out.c_str(), "%lf %lf", &first, &repeated) == 2;
      add("still: " + name + " first click to file", first, o.rssKb);
      add("still: " + name + " repeated click to file", repeated, o.rssKb);
      o = Spawn({binary, "process-still"});
      ok = ok && o.ok;
      add("still: " + name + " whole process", o.ms, o.rssKb);
    }
    for (const char* tool : {"pillow", "magick"}) {
      const std::string script = anchors + "static_skin_" + tool + (tool == std::string("pillow") ? ".py" : ".sh");
      const Outcome o = Spawn({script, kMaterial, kPortrait, kOverlay, "build/bench-anchors-click.jpg"});
      ok = ok && o.ok;
      add(std::string("still: anchor ") + tool + " whole process", o.ms, o.rssKb);
    }
    for (const std::string& gif : gifs) {
      const int frames = std::max(1, QImageReader(QString::fromStdString(gif)).imageCount());
      const std::string label = gif.substr(gif.rfind('/') + 1) + ": ";
      for (const auto& [name, binary] : builds) {
        const Outcome o = Spawn({binary, "window-animated", gif, "2"});
        double first = 0, repeated = 0;
        ok = ok && o.ok && std::sscanf(o.out.c_str(), "%lf %lf", &first, &repeated) == 2;
        add(label + name + " first click to file, per frame", first, o.rssKb);
        add(label + name + " repeated, per frame", repeated, o.rssKb);
      }
      for (const char* tool : {"pillow", "magick", "vips"}) {
        const std::string script = anchors + "animated_skin_" + tool + (tool == std::string("pillow") ? ".py" : ".sh");
        const Outcome o = Spawn({script, gif, kPortrait, kOverlay, "build/bench-anchors-click.gif"});
        ok = ok && o.ok;
        add(label + "anchor " + tool + " whole process, per frame", o.ms / frames, o.rssKb);
      }
    }
  }
  std::printf("%d rounds, interleaved; medians in ms; peak RSS of the largest process in MB\n", rounds);
  for (const std::string& name : order)
    std::printf("  %-55s %9.1f %6ld\n", name.c_str(), figures[name].Median(), figures[name].rssKb / 1024);
  if (!ok) std::printf("A RUN FAILED\n");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "window-still") return RunWindow(false, argv[2], std::atoi(argv[3]));
  if (mode == "window-animated") return RunWindow(true, argv[2], std::atoi(argv[3]));
  if (mode == "process-still") return RunProcess();

  if (!FileExists(kMaterial) || !FileExists(kPortrait)) {
    std::fprintf(stderr, "no %s or %s (run bench/make_inputs)\n", kMaterial, kPortrait);
    return 1;
  }
  QCoreApplication application(argc, argv);  // Qt's GIF reader counts the frames
  QTemporaryDir cache;  // the animated skin's scratch file
  qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<std::string> gifs;
  for (int i = 2; i < argc; ++i) gifs.emplace_back(argv[i]);
  if (argc <= 2) gifs.emplace_back("build/bench-inputs/anim10.gif");
  return Compare(rounds, gifs, argv[0]);
}
