#pragma once
// giflib's writing side as the GIF library and the built-in GIF encoder both use it: owners for
// its handles, palettes in its form, and one quantised picture compressed into memory.
#include <gif_lib.h>

#include <QRgb>
#include <cstddef>
#include <vector>

#include "platform/imaging/quantiser.h"
#include "platform/win32/owner.h"
#include "platform/win32/status.h"
#include "platform/win32/types.h"

inline void CloseGifWriter(GifFileType* gif) { EGifCloseFile(gif, nullptr); }
using GifWriter = Owner<GifFileType*, CloseGifWriter>;
using ColourMap = Owner<ColorMapObject*, GifFreeMapObject>;

std::vector<GifColorType> GifPalette(const std::vector<QRgb>& palette);
ColourMap MakeColourMap(const std::vector<GifColorType>& palette);

// A whole GIF89a of one frame holding the quantised picture, its palette as the frame's own
// colour table. codeStart (may be null) receives where the frame's LZW sub-blocks begin, just
// after the code size byte. Failed, with giflib's reason, when giflib refuses; file and
// codeStart are then untouched.
Status WriteOneFrameGif(const QuantisedImage& image, ByteArray* file, std::size_t* codeStart);
