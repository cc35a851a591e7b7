#pragma once
// The GIF animation library: a decoder that yields an animation's frames as whole pictures, the
// way a browser shows them, and an encoder that writes frames given as pictures to a GIF89a file.
// Both work over giflib; the encoder reduces colours through platform/imaging/quantiser.h.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win32/types.h"

enum class GifStatus {
  Ok,
  InvalidParameter,  // a frame number out of range, a picture that cannot be decoded, ...
  WrongState,        // the encoder has not been created
  ReadFailed,        // the file cannot be opened or is not a GIF
  TooLarge,          // the logical screen has more pixels than the decoder's limit
  WriteFailed,       // the output file cannot be written; nothing is left at the path
  NoFrames,          // an animation without frames is no picture: nothing is written
};

// What holds for the whole animation.
struct GifImageInfo {
  std::uint16_t width = 0;   // the logical screen
  std::uint16_t height = 0;
  // Non-zero: the animation has (decoder) or gets (encoder) a NETSCAPE2.0 loop extension.
  std::uint32_t loopExtension = 1;
  std::uint16_t loopCount = 0;        // of the loop extension; 0 repeats for ever
  std::uint8_t backgroundIndex = 0;   // as the file says; browsers and this library ignore it
  Text comment;                       // the first comment extension's bytes; written when not empty
  std::int32_t frameCount = 0;        // complete frames; 0 for a file that cannot be read
};

// What holds for one frame.
struct GifFrameInfo {
  std::uint32_t delay = 60;  // milliseconds (the file holds hundredths of a second)
  std::uint16_t left = 0;    // the frame's rectangle on the logical screen
  std::uint16_t top = 0;
  std::uint8_t hasTransparency = 0;  // the file's transparent index is used (decoder only)
  std::uint8_t transparentIndex = 0;
  // What is done with the frame's rectangle before the next frame is drawn: 0 unspecified and
  // 1 keep it, 2 clear it to transparent, 3 restore what was there before; 4 to 7 act as 1.
  std::uint8_t disposal = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  // The frame's colour table as the file has it (local, else global): red, green, blue bytes per
  // entry. The encoder makes its own palette and ignores this.
  ByteArray colourTable;
  std::uint8_t interlaced = 0;  // rows stored interlaced (decoder only; the encoder never does)
};

struct GifDecoderState;

class GifDecoder {
 public:
  // Canvases above this many pixels are refused: every frame picture is a whole 32-bit canvas.
  static constexpr std::uint64_t kDefaultPixelLimit = 4096u * 4096u;

  GifDecoder();
  ~GifDecoder();
  GifDecoder(const GifDecoder&) = delete;
  GifDecoder& operator=(const GifDecoder&) = delete;

  // Makes the decoder ready to open a file, forgetting any file it had.
  GifStatus Create();
  // Reads the file at path (ANSI code page) and finds its complete frames. A frame is complete
  // when its image data is all there; a file cut off inside a frame keeps the frames before it.
  // The pixels are decoded later, frame by frame. On failure the decoder holds no frames.
  // Only a regular file is read: a folder, a device or a named pipe fails at once.
  GifStatus Open(const Text& path, std::uint64_t pixelLimit = kDefaultPixelLimit);
  // As Open, over a copy of a whole file's bytes held in memory.
  GifStatus OpenBytes(const std::uint8_t* data, std::size_t size, std::uint64_t pixelLimit = kDefaultPixelLimit);
  GifImageInfo GetImageInfo() const;
  // Frame n (from 1) composited over the frames before it, as a 32-bit BMP file image of the
  // logical screen's size (BITMAPV5HEADER, BI_BITFIELDS with alpha, top row first); pixels that
  // no frame has painted are transparent. Empty for n out of range. Asking for the frames in
  // increasing order decodes each once; going back decodes again from the first frame.
  ByteArray GetFrameImage(int n);
  // A fresh record (delay 60, the rest zero) for n out of range.
  GifFrameInfo GetFrameInfo(int n) const;
  GifStatus Close();

 private:
  std::unique_ptr<GifDecoderState> state_;
};

struct GifEncoderState;

class GifEncoder {
 public:
  GifEncoder();
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // Starts a new animation without frames: the logical screen's size (both non-zero), the loop
  // extension and the comment come from info; its frame count is not used.
  GifStatus Create(const GifImageInfo& info);
  // Appends a frame. picture is a whole image file (a BMP file image, or any format Qt reads);
  // its top-left part of info.width x info.height (0: the picture's size), cut to the logical
  // screen, becomes the frame, moved left and up as far as needed to lie inside the screen.
  // The delay and disposal come from info; the frame gets its own palette of up to 256 colours,
  // dithered to the given strength (0 to 1; the two-argument form uses QuantiseOptions' default),
  // which opens with colours all frames share: a text colour stays exact, and a pixel equal in two
  // consecutive frames of the same place is written alike in both (platform/imaging/quantiser.h). The
  // encoder keeps only the compressed frame.
  GifStatus AddFrame(const GifFrameInfo& info, const ByteArray& picture);
  GifStatus AddFrame(const GifFrameInfo& info, float dithering, const ByteArray& picture);
  // Writes the frames added so far to path, through a temporary file renamed into place (a
  // symbolic link at path is replaced, not followed), readable by the owner only. Without frames
  // it writes nothing and leaves path as it was.
  GifStatus SaveToFile(const Text& path);
  // Drops the animation; the encoder must be created again before it takes frames.
  GifStatus Close();

 private:
  std::unique_ptr<GifEncoderState> state_;
};
