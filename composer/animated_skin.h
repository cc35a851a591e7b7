#pragma once

// Composes the animated skin from the GIF material in 编辑框15: one output frame for every
// source frame, each the source frame stretched to 1600x1000 under the overlay, avatar and
// texts, all on one canvas that is never cleared. The animation is saved as the scratch file
// "gif.gif" in the program's cache folder and read back as the picture of 图片框1 — no bytes when
// it could not be saved.
void ComposeAnimatedSkin();
