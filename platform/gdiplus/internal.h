#pragma once
// The imaging layer's objects, shared by its sources (graphics, images, fonts, brushes, text and
// the image codecs). Each object counts itself while it lives.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <utility>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win32/live_objects.h"

template <LiveKind kind>
struct Counted {
  Counted() { CountLive(kind, +1); }
  ~Counted() { CountLive(kind, -1); }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
};

// Draws on whatever bitmap its device context holds at the time of each call, as the platform
// does: a painter is opened per drawing call, so none outlives the call.
struct GpGraphics : Counted<LiveKind::Graphics> {
  explicit GpGraphics(HDC dc) : dc(dc) {}
  HDC dc;
};

// A decoded picture; encoders read it as it is.
struct GpImage : Counted<LiveKind::Image> {
  explicit GpImage(QImage image) : image(std::move(image)) {}
  QImage image;
};

struct GpFontFamily : Counted<LiveKind::FontFamily> {
  explicit GpFontFamily(QString name) : name(std::move(name)) {}
  QString name;  // an installed family
};

struct GpFont : Counted<LiveKind::Font> {
  explicit GpFont(QFont font) : font(std::move(font)) {}
  QFont font;
};

struct GpBrush : Counted<LiveKind::Brush> {
  explicit GpBrush(ARGB colour) : colour(colour) {}
  ARGB colour;
};

// Whether any start-up token is live; every flat call checks this first.
bool GdiplusRunning();

// The first step of a call that hands an object out: the out-parameter is null after every
// failure, also a call made before start-up. InvalidParameter when there is no out-parameter.
template <typename Object>
GpStatus BeginHandingOut(Object** out) {
  if (out != nullptr) *out = nullptr;
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  return out == nullptr ? InvalidParameter : Ok;
}

// Opens painter on the graphics' surface with the platform's defaults: bilinear image
// filtering, source-over blending, antialiased text. False when the device context no longer
// holds a bitmap to draw on.
bool BeginPainting(const GpGraphics& graphics, QPainter& painter);

// The bytes from the stream's position to its end.
GpStatus ReadWholeStream(IStream* stream, ByteArray* bytes);

// The built-in GIF encoder: the whole one-frame GIF89a file of image, colour-reduced.
GpStatus EncodeGif(const QImage& image, ByteArray* file);
