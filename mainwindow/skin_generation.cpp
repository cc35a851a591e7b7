// The profile form check, the preview and the generation of the two skins.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "composer/animated_skin.h"
#include "composer/re_encoding.h"
#include "composer/static_skin.h"
#include "mainwindow/home_page.h"
#include "mainwindow/main_window.h"
#include "platform/gif/gif.h"
#include "platform/gui/interactions.h"
#include "platform/gui/whole_files.h"
#include "platform/imaging/image_converter.h"
#include "platform/imaging/image_loading.h"
#include "platform/win32/code_pages.h"

namespace {

struct CheckStep {
  std::initializer_list<EditBox> boxes;  // the step passes at the first one that is filled
  const char* message;
};

// In this order; the first gap is the one reported.
const CheckStep kCheckSteps[] = {
    {{kPortraitPathBox}, "请选择QQ头像图片..."},
    {{kMaterialPathBox}, "请选择素材图片..."},
    {{EditBox::编辑框2}, "请输入QQ昵称..."},
    {{EditBox::编辑框3}, "请请输入QQ备注..."},
    {{EditBox::编辑框4}, "请输入QQ签名..."},
    {{EditBox::编辑框5}, "请输入QQ帐号..."},
    {{EditBox::编辑框6, EditBox::编辑框7, EditBox::编辑框8}, "请完善资料信息..."},
    {{EditBox::编辑框9, EditBox::编辑框10, EditBox::编辑框11}, "请完善资料信息..."},
    {{EditBox::编辑框12, EditBox::编辑框13, EditBox::编辑框14}, "请完善资料信息..."},
};

constexpr char kMaterialMissing[] = "请选择素材图片...";
constexpr char kStaticOutput[] = "QQ空间素材.jpg";
constexpr char kAnimatedOutput[] = "QQ空间素材.gif";

Text OutputPath(const char* name) { return ProgramFolder() + "/" + AnsiFromUtf8(name); }

// The end of a generation: success opens the home page once the user has closed the message;
// a failure says which file was not made and, on the next line, why; it opens nothing.
void ReportGeneration(const Text& failure, const Text& path) {
  if (!failure.empty()) {
    ShowInformation(AnsiFromUtf8("未能生成文件：") + path + "\r\n" + failure);
    return;
  }
  ShowInformation(AnsiFromUtf8("已生成QQ认证空间素材到运行目录！"));
  Interactions().OpenWebAddress(HomePageAddress());
}

// One line of a failure message: what failed, then the file it concerns.
Text Reason(const char* what, const Text& file) { return AnsiFromUtf8(what) + AnsiFromUtf8("：") + file; }
Text Reason(const std::string& what, const Text& file) { return Reason(what.c_str(), file); }

// Why the GIF at path gives no animation to compose; empty when it gives one.
std::string AnimationProblem(const Text& path) {
  GifDecoder decoder;
  const GifStatus opened = decoder.Open(path);
  if (opened == GifStatus::TooLarge) return "画面太大（超过4096x4096像素）";
  if (opened != GifStatus::Ok) return "不是GIF图片";
  const int frames = decoder.GetImageInfo().frameCount;
  if (frames < 1) return "没有能读出的帧";
  if (frames > kMaxAnimationFrames) return "的帧数超过" + std::to_string(kMaxAnimationFrames) + "帧的上限";
  return {};
}

// Why the picture named in box cannot serve a generation, as one line naming the file; empty
// when it can. A generation checks this first: a composition leaves out what it cannot read, and
// a skin without its material or portrait is not the skin asked for.
Text InputProblem(const MainWindow& window, EditBox box, const char* role, bool animation) {
  const Text path = window.ReadEditText(box);
  std::string cause;
  switch (CheckReadableFile(path)) {
    case FileReadStatus::Missing: cause = "不存在"; break;
    case FileReadStatus::NotRegular: cause = "不是普通文件"; break;
    case FileReadStatus::Unreadable: cause = "无法打开"; break;
    case FileReadStatus::Ok:
      if (animation)
        cause = AnimationProblem(path);
      else if (DecodeImageFile(AnsiToQString(path)).isNull())
        cause = "无法读取（不是支持的图片格式，或已损坏）";
      break;
  }
  return cause.empty() ? Text() : Reason(role + cause, path);
}

Text InputsProblem(const MainWindow& window, bool animation) {
  Text problem = InputProblem(window, kPortraitPathBox, "QQ头像图片", false);
  if (problem.empty()) problem = InputProblem(window, kMaterialPathBox, "素材图片", animation);
  return problem;
}

// Why an animated composition left no picture.
Text CompositionProblem(GifStatus composed, const Text& material) {
  const Text scratch = AnimatedScratchPath();
  switch (composed) {
    case GifStatus::Ok: return {};
    case GifStatus::NoFrames: return Reason("素材图片没有能读出的帧", material);
    case GifStatus::ReadFailed: return Reason("临时文件无法读回", scratch);
    default:
      return scratch.empty() ? AnsiFromUtf8("没有可用的缓存目录，临时文件无法保存。")
                             : Reason("临时文件无法保存（缓存目录不可写或磁盘已满）", scratch);
  }
}

const char kNoPicture[] = "没有合成出图片。";
const char kNotWritten[] = "无法写入此文件（运行目录不可写或磁盘已满）。";
const char kNotConverted[] = "无法将此文件转换为JPG图片。";

}  // namespace

bool MainWindow::CheckProfileForm() {
  for (const CheckStep& step : kCheckSteps) {
    const bool filled = std::any_of(step.boxes.begin(), step.boxes.end(),
                                    [this](EditBox box) { return !ReadEditText(box).empty(); });
    if (!filled) {
      ShowInformation(AnsiFromUtf8(step.message));
      return false;
    }
  }
  return true;
}

void MainWindow::OnPreviewClicked() {
  if (ReadEditText(kMaterialPathBox).empty()) {
    ShowInformation(AnsiFromUtf8(kMaterialMissing));
    return;
  }
  if (IsStaticMode())
    ComposeStaticSkin();
  else
    ComposeAnimatedSkin();
}

void MainWindow::OnGenerateStaticClicked() {
  if (!CheckProfileForm()) return;
  const Text path = OutputPath(kStaticOutput);
  if (const Text problem = InputsProblem(*this, false); !problem.empty()) return ReportGeneration(problem, path);
  ComposeStaticSkin();
  const ByteArray& picture = ReadPicture();
  // The PNG data written first becomes a real JPEG file in place.
  const char* failure = picture.empty()                                        ? kNoPicture
                        : ConvertImageBytes(picture, 5, path) != 1             ? kNotWritten
                        : !ConvertImageFile(path, path, false, 101, true, 0)   ? kNotConverted
                                                                               : nullptr;
  ReportGeneration(failure != nullptr ? AnsiFromUtf8(failure) : Text(), path);
}

void MainWindow::OnGenerateAnimatedClicked() {
  if (!CheckProfileForm()) return;
  const Text path = OutputPath(kAnimatedOutput);
  if (const Text problem = InputsProblem(*this, true); !problem.empty()) return ReportGeneration(problem, path);
  const GifStatus composed = ComposeAnimatedSkin();
  // The animation is held once, by the picture box; the file is written from there.
  const Text failure = composed != GifStatus::Ok ? CompositionProblem(composed, ReadEditText(kMaterialPathBox))
                       : !WriteWholeFile(path, ReadPicture()) ? AnsiFromUtf8(kNotWritten)
                                                              : Text();
  ReportGeneration(failure, path);
}
