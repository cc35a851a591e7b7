// make_overlay: paints the overlay artwork that every skin is drawn over (assets/overlay.png):
// a mock profile window and a mock login panel on a transparent 1600x1000 canvas.
//
// The composer draws the avatar and the thirteen profile texts at fixed points; this artwork
// puts its avatar box, its field labels and its account box exactly there and leaves the value
// areas plain, because texts of any colour and length are drawn over them. Run by hand when
// the artwork changes (it is not part of the build's outputs):
//
//   make_overlay assets/overlay.png [--preview /tmp/overlay-preview.png]
//
// --preview also writes the overlay over a landscape with a sample avatar and sample texts
// drawn the way the composer draws them, to check the fit by eye.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/imaging/png_writer.h"

namespace {

constexpr int kCanvasWidth = 1600;
constexpr int kCanvasHeight = 1000;

// Where the composer puts things: the avatar is stretched into this box (inclusive pixels
// 381..481 x 362..462), each text has the top-left of its line box at its point.
constexpr QRect kAvatarBox(381, 362, 101, 101);
constexpr QPoint kNickname(510, 382);
constexpr QPoint kAccount(1020, 545);
constexpr int kFieldTextPx = 13;
constexpr int kAccountTextPx = 11;

struct LabelledField {
  const char* label;   // UTF-8
  QPoint text;         // where the composer draws the value
  const char* sample;  // a value for the preview, UTF-8
};

// Remark and signature (13 px bold), right of the avatar below the nickname.
const LabelledField kHeaderFields[] = {
    {"QQ备注：", {570, 409}, "高中同桌"},
    {"QQ签名：", {570, 439}, "愿你出走半生，归来仍是少年。今天也要好好生活呀～"},
};

// The details grid (13 px regular): three columns of three lines. Country sits 5 px right of
// its column and the zodiac sign 1 px above its line, as the composer draws them.
const std::vector<LabelledField> kGridColumns[] = {
    {{"性别：", {565, 552}, "男"}, {"血型：", {565, 577}, "O型"}, {"国家：", {570, 599}, "中国"}},
    {{"年龄：", {712, 552}, "24"}, {"生肖：", {712, 576}, "马"}, {"省份：", {712, 599}, "浙江"}},
    {{"生日：", {847, 552}, "5月20日"}, {"星座：", {847, 577}, "金牛座"}, {"城市：", {847, 599}, "杭州"}},
};

// Geometry of the two windows.
constexpr QRectF kProfileWindow(330, 296, 610, 400);
constexpr qreal kTitleBarHeight = 36;
constexpr qreal kTabsTop = 488;
constexpr qreal kTabsBottom = 516;
constexpr qreal kFooterTop = 650;
constexpr QRectF kLoginPanel(970, 296, 280, 400);
constexpr qreal kBannerBottom = 450;
constexpr QRectF kAccountBox(1010, 540, 200, 28);
constexpr QRectF kPasswordBox(1010, 576, 200, 28);
constexpr QRectF kLoginButton(1010, 638, 200, 34);
constexpr qreal kWindowRadius = 10;

// A calm palette: white panels, one blue accent, grey lines and muted labels.
const QColor kAccent(0x35, 0x8A, 0xE8);
const QColor kAccentDeep(0x2A, 0x74, 0xD2);
const QColor kInk(0x2E, 0x36, 0x42);
const QColor kMuted(0x8A, 0x94, 0xA3);
const QColor kLine(0xE3, 0xE7, 0xED);
const QColor kFieldBorder(0xCF, 0xD7, 0xE2);
const QColor kPlaceholder(0xE8, 0xEC, 0xF1);
const QColor kSilhouette(0xC4, 0xCC, 0xD7);
const QColor kFooter(0xF6, 0xF8, 0xFB);

// The stand-in for the composer's "黑体" and the font of all the artwork's own words. The family
// is named outright, and merging is off, so no glyph comes from a Japanese face.
const QString kFamily = QStringLiteral("Noto Sans CJK SC");

QFont UiFont(int pixelSize, bool bold = false) {
  QFont font(kFamily);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
  return font;
}

qreal TextWidth(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

// Draws a text with the top-left of its line box at x, y: the composer's convention, so a label
// drawn this way at the same y shares the baseline of the value beside it.
void DrawTextAt(QPainter& painter, const QFont& font, const QColor& colour, QPointF topLeft,
                const QString& text) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(font).ascent()), text);
}

// Draws a text centred in a rectangle (button captions, tab names).
void DrawTextCentred(QPainter& painter, const QFont& font, const QColor& colour,
                     const QRectF& rect, const QString& text) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(rect, Qt::AlignCenter, text);
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// One pass of a box blur of radius r over the alpha plane, along rows or columns, within region.
void BoxBlurPass(QImage& alpha, const QRect& region, int r, bool alongRows) {
  const int lines = alongRows ? region.height() : region.width();
  const int length = alongRows ? region.width() : region.height();
  std::vector<int> source(length);
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) -> uchar& {
      return alongRows ? alpha.scanLine(region.top() + line)[region.left() + i]
                       : alpha.scanLine(region.top() + i)[region.left() + line];
    };
    for (int i = 0; i < length; ++i) source[i] = at(i);
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? source[i] : 0;
    for (int i = 0; i < length; ++i) {
      at(i) = static_cast<uchar>(sum / (2 * r + 1));
      const int leaving = i - r;
      const int entering = i + r + 1;
      if (leaving >= 0) sum -= source[leaving];
      if (entering < length) sum += source[entering];
    }
  }
}

// A soft drop shadow of a rounded rectangle, painted before (under) the window itself.
void PaintShadow(QPainter& painter, const QRectF& rect, qreal radius, int blur, qreal dy,
                 int opacity) {
  QImage alpha(kCanvasWidth, kCanvasHeight, QImage::Format_Alpha8);
  alpha.fill(0);
  {
    QPainter mask(&alpha);
    mask.setRenderHint(QPainter::Antialiasing);
    mask.fillPath(RoundedRect(rect.translated(0, dy), radius), QColor(0, 0, 0, opacity));
  }
  const QRect region = rect.translated(0, dy).toAlignedRect().adjusted(-3 * blur, -3 * blur,
                                                                       3 * blur, 3 * blur) &
                       alpha.rect();
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurPass(alpha, region, blur, true);
    BoxBlurPass(alpha, region, blur, false);
  }
  QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
  shadow.fill(Qt::transparent);
  const QRgb tint = qRgb(0x1C, 0x2A, 0x40);
  for (int y = region.top(); y <= region.bottom(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
    const uchar* in = alpha.constScanLine(y);
    for (int x = region.left(); x <= region.right(); ++x)
      out[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), in[x]));
  }
  painter.drawImage(0, 0, shadow);
}

// A head-and-shoulders figure, the usual stand-in for a missing portrait, clipped to `clip`.
void PaintSilhouette(QPainter& painter, const QPainterPath& clip, const QRectF& box) {
  painter.save();
  painter.setClipPath(clip);
  painter.fillPath(clip, kPlaceholder);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSilhouette);
  const qreal w = box.width();
  const QPointF centre = box.center();
  painter.drawEllipse(QPointF(centre.x(), box.top() + w * 0.38), w * 0.18, w * 0.18);
  painter.drawEllipse(QPointF(centre.x(), box.top() + w * 0.98), w * 0.36, w * 0.36);
  painter.restore();
}

// Minimise, maximise (when asked) and close glyphs, right-aligned in a title bar.
void PaintWindowButtons(QPainter& painter, qreal right, qreal centreY, bool withMaximise) {
  QPen pen(QColor(255, 255, 255, 235), 1.4);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const qreal step = 30;
  qreal x = right - 20;  // centre of the close glyph
  painter.drawLine(QPointF(x - 5, centreY - 5), QPointF(x + 5, centreY + 5));
  painter.drawLine(QPointF(x - 5, centreY + 5), QPointF(x + 5, centreY - 5));
  x -= step;
  if (withMaximise) {
    painter.drawRoundedRect(QRectF(x - 5, centreY - 5, 10, 10), 1.5, 1.5);
    x -= step;
  }
  painter.drawLine(QPointF(x - 5, centreY), QPointF(x + 5, centreY));
}

// A small chat-bubble mark for the title bars.
void PaintAppMark(QPainter& painter, QPointF centre) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 240));
  painter.drawEllipse(centre, 8, 7);
  QPainterPath tail;
  tail.moveTo(centre + QPointF(-5, 4));
  tail.lineTo(centre + QPointF(-8, 9));
  tail.lineTo(centre + QPointF(-1, 6));
  tail.closeSubpath();
  painter.drawPath(tail);
  painter.setBrush(kAccent);
  for (int i = -1; i <= 1; ++i) painter.drawEllipse(centre + QPointF(4.0 * i, 0), 1.3, 1.3);
}

void PaintButton(QPainter& painter, const QRectF& rect, const QString& caption, bool primary,
                 const QFont& font = UiFont(12)) {
  const QPainterPath path = RoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 4);
  if (primary) {
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, kAccent);
    fill.setColorAt(1, kAccentDeep);
    painter.fillPath(path, fill);
  } else {
    painter.fillPath(path, Qt::white);
    painter.strokePath(path, QPen(kFieldBorder, 1));
  }
  DrawTextCentred(painter, font, primary ? Qt::white : kInk, rect, caption);
}

void PaintLabel(QPainter& painter, qreal left, int top, const char* label) {
  DrawTextAt(painter, UiFont(kFieldTextPx), kMuted, QPointF(left, top), QString::fromUtf8(label));
}

// Labels sit in a column of their own, left-aligned, ending just before the leftmost value
// of the column.
qreal LabelColumnLeft(const std::vector<LabelledField>& column, qreal gap) {
  qreal left = kCanvasWidth;
  for (const LabelledField& field : column)
    left = std::min(left, field.text.x() - gap -
                              TextWidth(UiFont(kFieldTextPx), QString::fromUtf8(field.label)));
  return left;
}

void PaintProfileWindow(QPainter& painter) {
  const QRectF win = kProfileWindow;
  PaintShadow(painter, win, kWindowRadius, 7, 6, 70);
  const QPainterPath frame = RoundedRect(win, kWindowRadius);
  painter.save();
  painter.setClipPath(frame);
  painter.fillPath(frame, Qt::white);

  // Title bar.
  const QRectF titleBar(win.left(), win.top(), win.width(), kTitleBarHeight);
  QLinearGradient titleFill(titleBar.topLeft(), titleBar.topRight());
  titleFill.setColorAt(0, QColor(0x3F, 0x95, 0xEE));
  titleFill.setColorAt(1, QColor(0x4D, 0xA6, 0xF0));
  painter.fillRect(titleBar, titleFill);
  PaintAppMark(painter, QPointF(win.left() + 22, titleBar.center().y()));
  DrawTextAt(painter, UiFont(13, true), Qt::white,
             QPointF(win.left() + 38, titleBar.top() + 8), QStringLiteral("个人资料"));
  PaintWindowButtons(painter, win.right(), titleBar.center().y(), true);

  // Header: a faint wash behind the avatar, fading to white before the texts' baselines.
  const QRectF header(win.left(), titleBar.bottom(), win.width(), kTabsTop - titleBar.bottom());
  QLinearGradient wash(header.topLeft(), header.bottomLeft());
  wash.setColorAt(0, QColor(0xEC, 0xF4, 0xFD));
  wash.setColorAt(0.55, Qt::white);
  painter.fillRect(header, wash);

  // Avatar box: a white mat, a hairline frame just outside the box, the placeholder inside.
  const QRectF box(kAvatarBox);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(kAvatarBox.adjusted(-4, -4, 4, 4), Qt::white);
  painter.fillRect(kAvatarBox.adjusted(-1, -1, 1, 1), kFieldBorder);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath avatarClip;
  avatarClip.addRect(box);
  PaintSilhouette(painter, avatarClip, box);

  // The nickname is the window's heading; its caption stands above it (the avatar box leaves
  // no room on its left), the remark's and signature's labels line up under that caption.
  const QFont caption = UiFont(11);
  DrawTextAt(painter, caption, kMuted, QPointF(kNickname.x(), kAvatarBox.top() - 1),
             QStringLiteral("QQ昵称"));
  for (const LabelledField& field : kHeaderFields) PaintLabel(painter, kNickname.x(), field.text.y(), field.label);

  // Tabs.
  const QFont tabFont = UiFont(13);
  const char* tabs[] = {"资料", "相册", "日志", "空间"};
  qreal tabLeft = kAvatarBox.left() - 8;
  for (int i = 0; i < 4; ++i) {
    const QRectF tab(tabLeft, kTabsTop, 58, kTabsBottom - kTabsTop);
    DrawTextCentred(painter, tabFont, i == 0 ? kAccent : kMuted, tab, QString::fromUtf8(tabs[i]));
    if (i == 0) painter.fillRect(QRectF(tab.left() + 14, kTabsBottom - 2, tab.width() - 28, 2), kAccent);
    tabLeft += 58;
  }
  painter.fillRect(QRectF(win.left(), kTabsBottom, win.width(), 1), kLine);

  // Details: the section's name in the left column, on the grid's first line.
  const QPoint firstCell = kGridColumns[0].front().text;
  painter.fillRect(QRectF(kAvatarBox.left(), firstCell.y() + 4, 3, 12), kAccent);
  DrawTextAt(painter, UiFont(kFieldTextPx, true), kInk,
             QPointF(kAvatarBox.left() + 9, firstCell.y()), QStringLiteral("基本资料"));
  for (const auto& column : kGridColumns) {
    const qreal left = LabelColumnLeft(column, 1);
    for (const LabelledField& field : column) PaintLabel(painter, left, field.text.y(), field.label);
  }

  // Footer with the window's buttons.
  const QRectF footer(win.left(), kFooterTop, win.width(), win.bottom() - kFooterTop);
  painter.fillRect(footer, kFooter);
  painter.fillRect(QRectF(win.left(), kFooterTop, win.width(), 1), kLine);
  const qreal buttonTop = footer.top() + (footer.height() - 26) / 2 + 0.5;
  PaintButton(painter, QRectF(win.right() - 20 - 72, buttonTop, 72, 26), QStringLiteral("关闭"), true);
  PaintButton(painter, QRectF(win.right() - 20 - 72 - 10 - 84, buttonTop, 84, 26),
              QStringLiteral("编辑资料"), false);
  painter.restore();
  painter.strokePath(RoundedRect(win.adjusted(0.5, 0.5, -0.5, -0.5), kWindowRadius - 0.5),
                     QPen(QColor(0xC9, 0xD2, 0xDE), 1));
}

void PaintCheckBox(QPainter& painter, QPointF topLeft, const QString& text, bool checked) {
  const QRectF box(topLeft.x() + 0.5, topLeft.y() + 0.5, 13, 13);
  const QPainterPath path = RoundedRect(box, 3);
  if (checked) {
    painter.fillPath(path, kAccent);
    QPen tick(Qt::white, 1.6);
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    painter.setPen(tick);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QVector<QPointF>{box.topLeft() + QPointF(3, 6.8),
                                          box.topLeft() + QPointF(5.6, 9.4),
                                          box.topLeft() + QPointF(10.2, 4)});
  } else {
    painter.fillPath(path, Qt::white);
    painter.strokePath(path, QPen(kFieldBorder, 1));
  }
  const QFont font = UiFont(12);
  DrawTextAt(painter, font, kMuted,
             QPointF(topLeft.x() + 19, topLeft.y() + 7 - QFontMetricsF(font).height() / 2), text);
}

void PaintInputBox(QPainter& painter, const QRectF& rect) {
  const QPainterPath path = RoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 4);
  painter.fillPath(path, Qt::white);
  painter.strokePath(path, QPen(kFieldBorder, 1));
}

void PaintLoginPanel(QPainter& painter) {
  const QRectF panel = kLoginPanel;
  PaintShadow(painter, panel, kWindowRadius, 7, 6, 70);
  const QPainterPath frame = RoundedRect(panel, kWindowRadius);
  painter.save();
  painter.setClipPath(frame);
  painter.fillPath(frame, Qt::white);

  // Banner: a calm sky gradient with two faint rings, the title and the window buttons.
  const QRectF banner(panel.left(), panel.top(), panel.width(), kBannerBottom - panel.top());
  QLinearGradient sky(banner.topLeft(), banner.bottomRight());
  sky.setColorAt(0, QColor(0x3C, 0x8E, 0xEA));
  sky.setColorAt(1, QColor(0x6F, 0xC3, 0xF2));
  painter.fillRect(banner, sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 22));
  painter.drawEllipse(QPointF(panel.right() - 40, banner.top() + 30), 70, 70);
  painter.drawEllipse(QPointF(panel.left() + 30, banner.bottom() + 10), 60, 60);
  PaintAppMark(painter, QPointF(panel.left() + 22, panel.top() + 18));
  DrawTextAt(painter, UiFont(13, true), Qt::white, QPointF(panel.left() + 38, panel.top() + 8),
             QStringLiteral("登录"));
  PaintWindowButtons(painter, panel.right(), panel.top() + 18, false);

  // Avatar circle on the banner's edge.
  const QPointF centre(kAccountBox.center().x(), kBannerBottom + 2);
  const qreal radius = 38;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(centre, radius + 4, radius + 4);
  QPainterPath face;
  face.addEllipse(centre, radius, radius);
  PaintSilhouette(painter, face,
                  QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));

  // Account box (the composer writes the account number into it), password box, options, button.
  PaintInputBox(painter, kAccountBox);
  QPen chevron(kMuted, 1.4);
  chevron.setCapStyle(Qt::RoundCap);
  painter.setPen(chevron);
  const QPointF c(kAccountBox.right() - 14, kAccountBox.center().y());
  painter.drawPolyline(QVector<QPointF>{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
  PaintInputBox(painter, kPasswordBox);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x5A, 0x63, 0x70));
  for (int i = 0; i < 8; ++i)
    painter.drawEllipse(QPointF(kAccount.x() + 3 + 9.0 * i, kPasswordBox.center().y()), 2.6, 2.6);
  PaintCheckBox(painter, QPointF(kAccountBox.left(), 614), QStringLiteral("记住密码"), true);
  PaintCheckBox(painter, QPointF(kAccountBox.left() + 108, 614), QStringLiteral("自动登录"), false);
  PaintButton(painter, kLoginButton, QStringLiteral("登录"), true, UiFont(14, true));
  painter.restore();
  painter.strokePath(RoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kWindowRadius - 0.5),
                     QPen(QColor(0xC9, 0xD2, 0xDE), 1));
}

QImage PaintOverlay() {
  QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  PaintProfileWindow(painter);
  PaintLoginPanel(painter);
  painter.end();
  return canvas.convertToFormat(QImage::Format_ARGB32);
}

// --- preview ---------------------------------------------------------------------------------

// A landscape in place of a user's photo: sky, sun, two ranges of hills and a lake.
QImage PaintLandscape() {
  QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 700);
  sky.setColorAt(0, QColor(0x2B, 0x4C, 0x8C));
  sky.setColorAt(0.6, QColor(0xE8, 0x9F, 0x7A));
  sky.setColorAt(1, QColor(0xF6, 0xD3, 0x9C));
  painter.fillRect(image.rect(), sky);
  QRadialGradient sun(QPointF(1250, 560), 260);
  sun.setColorAt(0, QColor(255, 240, 200, 255));
  sun.setColorAt(0.15, QColor(255, 220, 160, 200));
  sun.setColorAt(1, QColor(255, 200, 150, 0));
  painter.fillRect(image.rect(), sun);
  auto hills = [&](qreal base, qreal amplitude, qreal phase, const QColor& colour) {
    QPainterPath path(QPointF(0, kCanvasHeight));
    for (int x = 0; x <= kCanvasWidth; x += 20)
      path.lineTo(x, base - amplitude * (0.6 * std::sin(x / 170.0 + phase) +
                                         0.4 * std::sin(x / 63.0 + 2 * phase)));
    path.lineTo(kCanvasWidth, kCanvasHeight);
    painter.fillPath(path, colour);
  };
  hills(640, 60, 0.3, QColor(0x6B, 0x5B, 0x7B));
  hills(720, 45, 1.7, QColor(0x3E, 0x3F, 0x5C));
  QLinearGradient lake(0, 780, 0, 1000);
  lake.setColorAt(0, QColor(0xC9, 0x8E, 0x7F));
  lake.setColorAt(1, QColor(0x1E, 0x2A, 0x48));
  painter.fillRect(QRectF(0, 780, kCanvasWidth, 220), lake);
  return image;
}

QImage SampleAvatar() {
  QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, 200, 300);
  back.setColorAt(0, QColor(0xF7, 0xC9, 0x8B));
  back.setColorAt(1, QColor(0xE0, 0x6C, 0x75));
  painter.fillRect(image.rect(), back);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x3A, 0x2E, 0x39));
  painter.drawEllipse(QPointF(100, 120), 55, 60);
  painter.drawEllipse(QPointF(100, 330), 100, 110);
  return image;
}

// Draws sample texts the way the composer does, in colours of every kind.
QImage PaintPreview(const QImage& overlay) {
  QImage image = PaintLandscape();
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  painter.drawImage(0, 0, overlay);
  painter.drawImage(QRectF(kAvatarBox), SampleAvatar());
  const QColor colours[] = {QColor(0x1A, 0x1A, 0x1A), QColor(0x20, 0x60, 0xC0),
                            QColor(0x33, 0x33, 0x33), QColor(0xE0, 0x30, 0x90)};
  int next = 0;
  DrawTextAt(painter, UiFont(kFieldTextPx, true), QColor(0xD0, 0x20, 0x20), kNickname,
             QStringLiteral("星河漫步的猫"));
  DrawTextAt(painter, UiFont(kAccountTextPx, true), colours[0], kAccount,
             QStringLiteral("1234567890"));
  for (const LabelledField& field : kHeaderFields)
    DrawTextAt(painter, UiFont(kFieldTextPx, true), colours[next++ % 4], field.text,
               QString::fromUtf8(field.sample));
  for (const auto& column : kGridColumns)
    for (const LabelledField& field : column)
      DrawTextAt(painter, UiFont(kFieldTextPx), colours[next++ % 4], field.text,
                 QString::fromUtf8(field.sample));
  return image;
}

// --- PNG file ----------------------------------------------------------------------------------

// The composer decodes the overlay for every frame of an animated skin, so decoding speed counts
// more than size: unfiltered rows at zlib level 3 decode in ~5 ms on one core, against ~8 ms for
// Qt's writer at the same level and ~20 ms at level 9, for about the same size.
constexpr int kOverlayPngLevel = 3;

bool SavePng(const QImage& image, const char* path) {
  QByteArray png;
  if (const Status encoded = EncodeUnfilteredPng(image.convertToFormat(QImage::Format_ARGB32), kOverlayPngLevel, &png);
      !encoded) {
    std::fprintf(stderr, "make_overlay: cannot encode %s: %s\n", path, encoded.reason());
    return false;
  }
  QSaveFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::WriteOnly) || file.write(png) < 0 || !file.commit()) {
    std::fprintf(stderr, "make_overlay: cannot write %s: %s\n", path,
                 qPrintable(file.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && qstrcmp(argv[2], "--preview") == 0)) {
    std::fprintf(stderr, "usage: make_overlay OUT.png [--preview PREVIEW.png]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QFontInfo resolved(UiFont(kFieldTextPx));
  if (resolved.family() != kFamily) {
    std::fprintf(stderr, "make_overlay: font %s is not installed (got %s)\n", qPrintable(kFamily),
                 qPrintable(resolved.family()));
    return 1;
  }
  const QImage overlay = PaintOverlay();
  if (!SavePng(overlay, argv[1])) return 1;
  if (argc == 4 && !SavePng(PaintPreview(overlay), argv[3])) return 1;
  return 0;
}
