#include <string>

#include "platform/gdiplus/internal.h"

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, int length, const GpFont* font,
                        const RectF* layout, const GpStringFormat* format, const GpBrush* brush) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (graphics == nullptr || text == nullptr || font == nullptr || layout == nullptr ||
      brush == nullptr || length < -1)
    return InvalidParameter;
  // Only drawing from a point with the default format is offered: it is all the program uses.
  if (format != nullptr || layout->Width != 0 || layout->Height != 0) return NotImplemented;
  if (length == -1) length = static_cast<int>(std::char_traits<char16_t>::length(text));
  if (length == 0) return Ok;
  QPainter painter;
  if (!BeginPainting(*graphics, painter)) return GenericError;
  painter.setFont(font->font);
  painter.setPen(QColor::fromRgba(brush->colour));
  // A zero rectangle puts the top-left of the first line box at X, Y; the flag keeps Qt from
  // clipping everything to the empty rectangle.
  painter.drawText(QRectF(layout->X, layout->Y, 0, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromUtf16(text, length));
  return Ok;
}
