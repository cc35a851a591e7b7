// The profile form check, the preview and the generation of the two skins.
#include <algorithm>
#include <initializer_list>

#include "composer/animated_skin.h"
#include "composer/re_encoding.h"
#include "composer/static_skin.h"
#include "mainwindow/home_page.h"
#include "mainwindow/main_window.h"
#include "platform/gui_files.h"
#include "platform/gui_interactions.h"
#include "platform/image_converter.h"
#include "platform/text.h"

namespace {

struct CheckStep {
  std::initializer_list<EditBox> boxes;  // the step passes at the first one that is filled
  const char* message;
};

// In this order; the first gap is the one reported.
const CheckStep kCheckSteps[] = {
    {{EditBox::编辑框1}, "请选择QQ头像图片..."},
    {{EditBox::编辑框15}, "请选择素材图片..."},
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
// a failure says which file was not made and why, and opens nothing.
void ReportGeneration(const char* failure, const Text& path) {
  if (failure != nullptr) {
    ShowInformation(AnsiFromUtf8("未能生成文件：") + path + "\r\n" + AnsiFromUtf8(failure));
    return;
  }
  ShowInformation(AnsiFromUtf8("已生成QQ认证空间素材到运行目录！"));
  Interactions().OpenWebAddress(HomePageAddress());
}

constexpr char kNoPicture[] = "没有合成出图片（素材图片无法读取，或临时文件无法保存）。";
constexpr char kNotWritten[] = "无法写入此文件（运行目录不可写或磁盘已满）。";
constexpr char kNotConverted[] = "无法将此文件转换为JPG图片。";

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
  if (ReadEditText(EditBox::编辑框15).empty()) {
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
  ComposeStaticSkin();
  const Text path = OutputPath(kStaticOutput);
  const ByteArray& picture = ReadPicture();  // read where it lies: a skin is megabytes
  // The PNG data written first becomes a real JPEG file in place.
  const char* failure = picture.empty()                                        ? kNoPicture
                        : ConvertImageBytes(picture, 5, path) != 1             ? kNotWritten
                        : !ConvertImageFile(path, path, false, 101, true, 0)   ? kNotConverted
                                                                               : nullptr;
  ReportGeneration(failure, path);
}

void MainWindow::OnGenerateAnimatedClicked() {
  if (!CheckProfileForm()) return;
  ComposeAnimatedSkin();
  const Text path = OutputPath(kAnimatedOutput);
  const ByteArray& picture = ReadPicture();  // read where it lies: a skin is megabytes
  const char* failure = picture.empty()                  ? kNoPicture
                        : !WriteWholeFile(path, picture) ? kNotWritten
                                                         : nullptr;
  ReportGeneration(failure, path);
}
