/*
 * Draws the material stretched to 1600x1000, then the overlay, avatar and texts on one canvas, and
 * moves the serialised bytes into the form's picture.
 */
#include "composer/static_skin.h"

#include <utility>

#include "composer/canvas.h"
#include "composer/image_drawing.h"
#include "composer/skin_layers.h"

void ComposeStaticSkin() {
  ProfileForm& form = CurrentProfileForm();
  Canvas canvas = MakeCanvas();
  DrawImageFile(canvas.dc, form.ReadEditText(kMaterialPathBox), 0, 0, 1600.0f, 1000.0f);
  DrawOverlayAvatarAndTexts(canvas.dc, form);
  ByteArray picture = SerialiseCanvas(canvas);
  // The canvas is serialised before it is deleted.
  DeleteCanvas(canvas);
  form.SetPicture(std::move(picture));
}
