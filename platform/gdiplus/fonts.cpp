#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <cmath>

#include "platform/gdiplus/internal.h"

namespace {

// Windows family names the program asks for, and the installed family that stands in for each.
// Qt would otherwise fall back by locale, even to Japanese glyph shapes for Chinese text.
struct StandIn {
  const char16_t* windowsName;
  const char* family;
};
constexpr StandIn kStandIns[] = {
    {u"黑体", "Noto Sans CJK SC"},
    {u"SimHei", "Noto Sans CJK SC"},
};

// The installed family that name means, or the empty string. Matching is exact apart from
// letter case: no substitution, no fallback.
QString LookUpFamily(const QString& name) {
  if (name.isEmpty()) return {};
  if (QFontDatabase::hasFamily(name)) return name;
  for (const StandIn& standIn : kStandIns) {
    if (name.compare(QString::fromUtf16(standIn.windowsName), Qt::CaseInsensitive) == 0 &&
        QFontDatabase::hasFamily(QString::fromLatin1(standIn.family)))
      return QString::fromLatin1(standIn.family);
  }
  return {};
}

// LookUpFamily's answers, asked once per name (a skin asks thirteen times for one family, and
// again on every frame) until the installed fonts change.
QString FindFamily(const QString& name) {
  static QHash<QString, QString> answers;
  static QPointer<QGuiApplication> watched;
  if (qGuiApp != nullptr && watched != qGuiApp) {
    watched = qGuiApp;
    answers.clear();
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { answers.clear(); });
  }
  auto it = answers.constFind(name);
  if (it == answers.constEnd()) it = answers.insert(name, LookUpFamily(name));
  return *it;
}

// The em size in pixels on a 96-dpi device, or a negative value for a unit fonts cannot take.
double EmPixels(REAL emSize, int unit) {
  switch (unit) {
    case UnitWorld:
    case UnitPixel: return emSize;
    case UnitPoint: return emSize * 96.0 / 72.0;
    case UnitInch: return emSize * 96.0;
    default: return -1;
  }
}

// Qt takes a whole pixel size; larger glyphs than this serve no picture.
constexpr double kMaxEmPixels = 32767;

}  // namespace

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                      GpFontFamily** family) {
  if (const GpStatus status = BeginHandingOut(family); status != Ok) return status;
  if (name == nullptr) return InvalidParameter;
  if (collection != nullptr) return NotImplemented;  // only the installed fonts are offered
  QString found = FindFamily(QString::fromUtf16(name));
  if (found.isEmpty()) return FontFamilyNotFound;
  *family = new GpFontFamily(found);
  return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (family == nullptr) return InvalidParameter;
  delete family;
  return Ok;
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, int style, int unit,
                        GpFont** font) {
  if (const GpStatus status = BeginHandingOut(font); status != Ok) return status;
  if (family == nullptr) return InvalidParameter;
  double pixels = EmPixels(emSize, unit);
  if (!(pixels > 0) || pixels > kMaxEmPixels) return InvalidParameter;
  QFont qfont;
  // The family alone, so that every glyph it has comes from it.
  qfont.setFamilies({family->name});
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  qfont.setWeight((style & FontStyleBold) != 0 ? QFont::Bold : QFont::Normal);
  qfont.setItalic((style & FontStyleItalic) != 0);
  qfont.setUnderline((style & FontStyleUnderline) != 0);
  qfont.setStrikeOut((style & FontStyleStrikeout) != 0);
  *font = new GpFont(qfont);
  return Ok;
}

GpStatus GdipDeleteFont(GpFont* font) {
  if (!GdiplusRunning()) return GdiplusNotInitialized;
  if (font == nullptr) return InvalidParameter;
  delete font;
  return Ok;
}
