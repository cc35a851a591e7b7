#include "composer/animated_skin.h"

#include <utility>

#include "composer/canvas.h"
#include "composer/image_drawing.h"
#include "composer/profile_form.h"
#include "composer/skin_layers.h"
#include "platform/gif/gif.h"
#include "platform/gui/whole_files.h"
#include "platform/win32/shell.h"

Text AnimatedScratchPath() {
  const Text folder = SpecialFolderPath(kCacheFolder);
  return folder.empty() ? Text() : folder + "gif.gif";
}

GifStatus ComposeAnimatedSkin() {
  ProfileForm& form = CurrentProfileForm();
  GifDecoder decoder;
  GifEncoder encoder;
  decoder.Create();
  decoder.Open(form.ReadEditText(kMaterialPathBox));
  GifImageInfo info = decoder.GetImageInfo();
  // Read before anything below changes the record; a source past the limit gives no pass.
  const int frameCount = info.frameCount <= kMaxAnimationFrames ? info.frameCount : 0;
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

  GifStatus saved = encoder.SaveToFile(AnimatedScratchPath());
  encoder.Close();
  SelectObject(canvas.dc, canvas.previous);
  DeleteCanvas(canvas);

  // Read back only what this call saved: a scratch file left by an earlier composition (one
  // that could not be replaced) must never pass for this animation.
  framePicture = ByteArray();
  if (saved == GifStatus::Ok) {
    if (!ReadWholeFile(AnimatedScratchPath(), &framePicture) || framePicture.empty())
      saved = GifStatus::ReadFailed;
  }
  form.SetPicture(std::move(framePicture));
  return saved;
}
