/*
 * Turns one quantised picture into a whole single-frame GIF89a in memory. giflib writes through
 * AppendToMemory into a local buffer, and the palette becomes the frame's local colour table. Rows
 * of palette indices go in from top to bottom, and the buffer reaches the caller only once giflib
 * has closed the file without error.
 */
#include "platform/gif/writing.h"

namespace {

// giflib's write callback. UserData is the buffer given to EGifOpen, and returning count tells
// giflib that every byte was taken.
int AppendToMemory(GifFileType* gif, const GifByteType* data, int count) {
  auto* sink = static_cast<ByteArray*>(gif->UserData);
  sink->insert(sink->end(), data, data + count);
  return count;
}

// giflib's error as a status: its own text, and whether memory ran out.
Status GifFailure(int error) {
  const char* reason = GifErrorString(error);
  // GifErrorString gives null for a code it does not know.
  if (reason == nullptr) reason = "giflib failed";
  return error == E_GIF_ERR_NOT_ENOUGH_MEM ? Status::OutOfMemory(reason) : Status::Failed(reason);
}

}  // namespace

std::vector<GifColorType> GifPalette(const std::vector<QRgb>& palette) {
  std::vector<GifColorType> colours;
  colours.reserve(palette.size());
  for (QRgb colour : palette)
    colours.push_back({static_cast<GifByteType>(qRed(colour)), static_cast<GifByteType>(qGreen(colour)),
                       static_cast<GifByteType>(qBlue(colour))});
  return colours;
}

ColourMap MakeColourMap(const std::vector<GifColorType>& palette) {
  return ColourMap(GifMakeMapObject(static_cast<int>(palette.size()), palette.data()));
}

Status WriteOneFrameGif(const QuantisedImage& image, ByteArray* file, std::size_t* codeStart) {
  ColourMap map = MakeColourMap(GifPalette(image.palette));
  // GifMakeMapObject gives no map for a size that is not a power of two, such as 5 colours.
  if (!map) return Status::Failed("the palette is not a GIF colour table (2 to 256, a power of two)");
  ByteArray sink;
  int error = 0;
  GifWriter gif(EGifOpen(&sink, AppendToMemory, &error));
  if (!gif) return GifFailure(error);
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), image.width, image.height, 8, 0, nullptr) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, image.width, image.height, false, map.get()) == GIF_ERROR)
    return GifFailure(gif->Error);
  const std::size_t start = sink.size();
  for (int y = 0; y < image.height; ++y) {
    const GifPixelType* row = image.indices.data() + static_cast<std::size_t>(y) * image.width;
    if (EGifPutLine(gif.get(), const_cast<GifPixelType*>(row), image.width) == GIF_ERROR)
      return GifFailure(gif->Error);
  }
  // release hands the handle to EGifCloseFile, which writes the trailer and frees it; the sink
  // holds the whole file only after this.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) return GifFailure(error);
  if (codeStart != nullptr) *codeStart = start;
  *file = std::move(sink);
  return Status::Done();
}
