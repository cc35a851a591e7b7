#pragma once
// Counts of the objects the platform layer has handed out and not yet taken back, so that a
// test can check that a routine leaves nothing behind, on its failure paths too.

struct LiveObjects {
  int graphics = 0;
  int images = 0;
  int fonts = 0;
  int fontFamilies = 0;
  int brushes = 0;
  int deviceContexts = 0;  // memory device contexts and held screen device contexts
  int bitmaps = 0;
  int streams = 0;
  int blocks = 0;  // global memory blocks
  bool operator==(const LiveObjects&) const = default;
};

LiveObjects CountLiveObjects();

// Book-keeping for the layer's own sources.
enum class LiveKind { Graphics, Image, Font, FontFamily, Brush, DeviceContext, Bitmap, Stream, Block };
void CountLive(LiveKind kind, int delta);
