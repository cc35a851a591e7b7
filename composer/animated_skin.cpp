#include "composer/animated_skin.h"

#include <utility>

#include "composer/canvas.h"
#include "composer/image_drawing.h"
#include "composer/profile_form.h"
#include "composer/skin_layers.h"
#include "platform/gif/gif.h"
#include "platform/gui/whole_files.h"
#include "platform/win32/shell.h"

namespace {

// The scratch file lies in the cache folder; without that folder there is none (a bare
// "gif.gif" would land wherever the process happens to run).
Text ScratchPath() {
  const Text folder = SpecialFolderPath(kCacheFolder);
  return folder.empty() ? Text() : folder + "gif.gif";
}

}  // namespace

void ComposeAnimatedSkin() {
  ProfileForm& form = CurrentProfileForm();
  GifDecoder decoder;
  GifEncoder encoder;
  decoder.Create();
  decoder.Open(form.ReadEditText(EditBox::编辑框15));
  GifImageInfo info = decoder.GetImageInfo();
  const int frameCount = info.frameCount;  // read before anything below changes the record
  info.width = kSkinWidth;
  info.height = kSkinHeight;
  info.loopExtension = 1;
  info.comment = "Varnik";
  encoder.Create(info);

  const Canvas canvas = MakeCanvas();
  ByteArray framePicture;
  GifFrameInfo frameInfo;
  for (int n = 1; n <= frameCount; ++n) {
    framePicture = ByteArray();  // at most one frame's BMP file image is held at a time
    DrawImageBytes(canvas.dc, decoder.GetFrameImage(n), 0, 0, 1600.0f, 1000.0f);
    DrawOverlayAvatarAndTexts(canvas.dc, form);
    framePicture = SerialiseCanvas(canvas);
    SelectObject(canvas.dc, canvas.bitmap);
    frameInfo = decoder.GetFrameInfo(n);
    frameInfo.width = info.width;
    frameInfo.height = info.height;
    frameInfo.disposal = 2;
    encoder.AddFrame(frameInfo, framePicture);
  }
  decoder.Close();

  const Text scratch = ScratchPath();
  // An earlier composition's animation must not be read back should this save fail.
  RemoveFile(scratch);
  encoder.SaveToFile(scratch);
  encoder.Close();
  SelectObject(canvas.dc, canvas.previous);
  DeleteCanvas(canvas);

  framePicture = ReadWholeFile(ScratchPath());
  form.SetPicture(std::move(framePicture));
}
