/*
 * Keeps every count in one static LiveObjects. Each creating or freeing call in the layer adds +1
 * or -1 to its kind's field, and CountLiveObjects returns a copy, so a test compares snapshots
 * taken before and after.
 */
#include "platform/win32/live_objects.h"

namespace {
LiveObjects g_live;
}

LiveObjects CountLiveObjects() { return g_live; }

void CountLive(LiveKind kind, int delta) {
  switch (kind) {
    case LiveKind::Graphics: g_live.graphics += delta; break;
    case LiveKind::Image: g_live.images += delta; break;
    case LiveKind::Font: g_live.fonts += delta; break;
    case LiveKind::FontFamily: g_live.fontFamilies += delta; break;
    case LiveKind::Brush: g_live.brushes += delta; break;
    case LiveKind::DeviceContext: g_live.deviceContexts += delta; break;
    case LiveKind::Bitmap: g_live.bitmaps += delta; break;
    case LiveKind::Stream: g_live.streams += delta; break;
    case LiveKind::Block: g_live.blocks += delta; break;
  }
}
