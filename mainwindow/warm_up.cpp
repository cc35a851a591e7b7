/*
 * Chains the warm-up steps: codecs, then skin layers on a scratch canvas, then memory prefaulting
 * repeated while PrefaultPictureBuffers returns true, each step queued behind pending events.
 */
#include "mainwindow/warm_up.h"

#include <QTimer>

#include "composer/canvas.h"
#include "composer/skin_layers.h"
#include "platform/imaging/codec_warm_up.h"
#include "platform/win32/process_memory.h"

namespace {

// A zero timer fires once the window system's queued events have all been served.
void WhenIdle(void (*step)()) { QTimer::singleShot(0, step); }

void PrefaultMemory() {
  if (PrefaultPictureBuffers()) WhenIdle(PrefaultMemory);
}

void WarmSkinLayers() {
  const Canvas canvas = MakeCanvas();
  WarmUpSkinLayers(canvas.dc);
  // Restores the canvas's previous selection before the canvas is deleted.
  SelectObject(canvas.dc, canvas.previous);
  DeleteCanvas(canvas);
  WhenIdle(PrefaultMemory);
}

void WarmCodecs() {
  WarmImageCodecs();
  WhenIdle(WarmSkinLayers);
}

}  // namespace

void ScheduleWarmUp() {
  static bool scheduled = false;
  if (scheduled) return;
  scheduled = true;
  WhenIdle(WarmCodecs);
}
