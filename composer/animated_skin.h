#pragma once
#include "platform/gif/gif.h"
#include "platform/win32/types.h"

// Sources of more frames than this are refused: every source frame becomes a 1600x1000 frame
// of the skin, some tens of kilobytes and milliseconds each, so that 1,000 frames already make a
// skin of about 45 MB that takes a quarter of a minute or more.
inline constexpr int kMaxAnimationFrames = 1000;

// The scratch file: the cache folder followed by "gif.gif"; empty when there is no cache folder
// (a bare "gif.gif" would land wherever the process happens to run).
Text AnimatedScratchPath();

// Composes the animated skin from the GIF material in kMaterialPathBox: one output frame for every
// source frame, each the source frame stretched to 1600x1000 under the overlay, avatar and
// texts, all on one canvas that is never cleared. The animation is saved as the scratch file
// and read back as the picture of 图片框1. The result says what became of it:
//   Ok           the picture is the animation just saved;
//   NoFrames     the material gave no frame (it cannot be read, or has more frames than
//                kMaxAnimationFrames): nothing is saved and the picture is set to no bytes;
//   WriteFailed  the scratch file could not be written, ReadFailed not read back: the picture
//                is set to no bytes, never to what an earlier composition left there.
GifStatus ComposeAnimatedSkin();
