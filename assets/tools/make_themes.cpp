// Writes the built-in window themes (assets::kThemeCount) from the table of palettes below:
//   marvoli_make_themes OUTPUT_FOLDER    (writes theme01.she, theme02.she, ...)
// Every theme shares one style sheet; only the colours differ. The sheet sets no font family and
// keeps paddings small, since the main window's controls are small (40x24 edit boxes, 111x32
// buttons). Text colours come from the palette, not the sheet, so that a control's own text
// colour (a red group box title, a blue hint) still shows.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

#include "assets/themes.h"
#include "platform/theme/theme_format.h"

namespace {

// One theme's base colours, written as 0xAARRGGBB with full alpha. Every other colour, both in the
// style sheet and in the palette, is derived from these eight by mixing them.
struct Colours {
  QRgb window;      // window background
  QRgb base;        // edit boxes
  QRgb button;      // button face
  QRgb text;        // all text
  QRgb muted;       // disabled text, placeholders
  QRgb border;      // control and group box frames
  QRgb accent;      // focus, selection, checked radio buttons, pressed buttons
  QRgb accentText;  // text on the accent
};

// Theme 13 is the one applied at start: soft grey-white with a quiet steel blue.
const Colours kThemes[] = {
    /* 1 */ {0xFFF5F5F5, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF202124, 0xFF9AA0A6, 0xFFC4C7CC, 0xFF1A73E8, 0xFFFFFFFF},
    /* 2 */ {0xFFEEF3F8, 0xFFFFFFFF, 0xFFF9FBFD, 0xFF1C2B3A, 0xFF93A1B0, 0xFFB7C5D3, 0xFF2F6EB5, 0xFFFFFFFF},
    /* 3 */ {0xFFF1F6F1, 0xFFFFFFFF, 0xFFFAFCFA, 0xFF1F2D22, 0xFF95A398, 0xFFBACBBD, 0xFF3C8D4F, 0xFFFFFFFF},
    /* 4 */ {0xFFF8F3EC, 0xFFFFFDF9, 0xFFFFFBF5, 0xFF3A2E22, 0xFFA8998A, 0xFFD6C7B4, 0xFFB86B25, 0xFFFFFFFF},
    /* 5 */ {0xFFF7F1F4, 0xFFFFFFFF, 0xFFFFFAFC, 0xFF35232C, 0xFFA9939E, 0xFFD8C1CC, 0xFFB34A7A, 0xFFFFFFFF},
    /* 6 */ {0xFF2B2D31, 0xFF1E1F22, 0xFF383A40, 0xFFE3E5E8, 0xFF80848E, 0xFF4E5058, 0xFF5865F2, 0xFFFFFFFF},
    /* 7 */ {0xFFF3F1F8, 0xFFFFFFFF, 0xFFFBFAFE, 0xFF26213A, 0xFF9D97B0, 0xFFC7C0DA, 0xFF6A4FB8, 0xFFFFFFFF},
    /* 8 */ {0xFFEFF6F6, 0xFFFFFFFF, 0xFFF9FCFC, 0xFF1B3033, 0xFF8FA5A8, 0xFFB3CBCD, 0xFF1F8A8A, 0xFFFFFFFF},
    /* 9 */ {0xFFFAF7F0, 0xFFFFFFFF, 0xFFFFFDF8, 0xFF2F2A1E, 0xFFA7A08C, 0xFFD9D0B8, 0xFF9C7A1C, 0xFFFFFFFF},
    /* 10 */ {0xFF1F2430, 0xFF161A22, 0xFF2A3040, 0xFFDCE1EA, 0xFF7A8294, 0xFF3C4456, 0xFF4C8DF6, 0xFFFFFFFF},
    /* 11 */ {0xFFECEFF1, 0xFFFFFFFF, 0xFFF7F8F9, 0xFF263238, 0xFF90A4AE, 0xFFB0BEC5, 0xFF455A64, 0xFFFFFFFF},
    /* 12 */ {0xFFF9F1EF, 0xFFFFFFFF, 0xFFFFF9F8, 0xFF3B2521, 0xFFAE9590, 0xFFDEC3BD, 0xFFC2503F, 0xFFFFFFFF},
    /* 13 */ {0xFFF3F4F6, 0xFFFFFFFF, 0xFFFBFBFC, 0xFF1F2933, 0xFF9AA3AE, 0xFFC5CBD3, 0xFF3A6EA5, 0xFFFFFFFF},
    /* 14 */ {0xFFF0F4EC, 0xFFFFFFFF, 0xFFF9FBF6, 0xFF28331F, 0xFF9AA68E, 0xFFC2CDB5, 0xFF6B8E23, 0xFFFFFFFF},
    /* 15 */ {0xFF263238, 0xFF1C2529, 0xFF34444C, 0xFFE0E6E8, 0xFF7F9096, 0xFF44555D, 0xFF26A69A, 0xFF0E1A1C},
    /* 16 */ {0xFFF4F0F7, 0xFFFFFFFF, 0xFFFCFAFD, 0xFF2E2236, 0xFFA596AE, 0xFFCFC0D9, 0xFF8E44AD, 0xFFFFFFFF},
    /* 17 */ {0xFFEAF2FB, 0xFFFFFFFF, 0xFFF6FAFE, 0xFF15263B, 0xFF8B9DB3, 0xFFAFC4DD, 0xFF0B5CAD, 0xFFFFFFFF},
    /* 18 */ {0xFFFBF5EE, 0xFFFFFFFF, 0xFFFFFBF6, 0xFF3D2B1B, 0xFFB09C88, 0xFFE2CCB3, 0xFFD2691E, 0xFFFFFFFF},
    /* 19 */ {0xFF2E2A26, 0xFF221F1C, 0xFF3C3732, 0xFFEDE6DD, 0xFF8E857A, 0xFF554E46, 0xFFD99A4E, 0xFF1E1A16},
    /* 20 */ {0xFFF2F2F2, 0xFFFFFFFF, 0xFFFAFAFA, 0xFF222222, 0xFF9E9E9E, 0xFFC8C8C8, 0xFF555555, 0xFFFFFFFF},
    /* 21 */ {0xFFEEF5F2, 0xFFFFFFFF, 0xFFF8FBFA, 0xFF1C302A, 0xFF8EA59D, 0xFFB2CAC1, 0xFF2E8B6E, 0xFFFFFFFF},
    /* 22 */ {0xFF1B1E2B, 0xFF13151F, 0xFF262A3B, 0xFFD8DCEB, 0xFF767C94, 0xFF373C52, 0xFFC792EA, 0xFF13151F},
    /* 23 */ {0xFFF6F6F0, 0xFFFFFFFF, 0xFFFCFCF8, 0xFF2B2B22, 0xFFA2A293, 0xFFCFCFBE, 0xFF7A7A2E, 0xFFFFFFFF},
    /* 24 */ {0xFFF0F1F7, 0xFFFFFFFF, 0xFFF9F9FC, 0xFF22243A, 0xFF989AB0, 0xFFC1C3D9, 0xFF3F51B5, 0xFFFFFFFF},
    /* 25 */ {0xFFFDF3F3, 0xFFFFFFFF, 0xFFFFFAFA, 0xFF3A2020, 0xFFB39595, 0xFFE5C2C2, 0xFFC62828, 0xFFFFFFFF},
    /* 26 */ {0xFF222831, 0xFF181C22, 0xFF2E3641, 0xFFEEEEEE, 0xFF858B93, 0xFF434B57, 0xFF00ADB5, 0xFF0D1114},
    /* 27 */ {0xFFF5F8FA, 0xFFFFFFFF, 0xFFFCFDFE, 0xFF14171A, 0xFF8899A6, 0xFFC4CFD6, 0xFF1D9BF0, 0xFFFFFFFF},
    /* 28 */ {0xFFF7F4EF, 0xFFFFFEFC, 0xFFFDFBF8, 0xFF33302A, 0xFFA6A096, 0xFFD3CCC0, 0xFF8B6F47, 0xFFFFFFFF},
    /* 29 */ {0xFFEFF3F6, 0xFFFFFFFF, 0xFFF8FAFB, 0xFF1E2A33, 0xFF92A0AB, 0xFFB9C6CF, 0xFF00838F, 0xFFFFFFFF},
    /* 30 */ {0xFF2D2A32, 0xFF211F25, 0xFF3A3640, 0xFFE8E4EE, 0xFF8A8494, 0xFF514B59, 0xFFE06C9F, 0xFF1C1A20},
    /* 31 */ {0xFFF4F7F0, 0xFFFFFFFF, 0xFFFAFCF7, 0xFF243020, 0xFF98A690, 0xFFC0CEB6, 0xFF4C9A2A, 0xFFFFFFFF},
    /* 32 */ {0xFFF2F0EB, 0xFFFFFFFF, 0xFFFAF9F6, 0xFF2A2723, 0xFF9F9A91, 0xFFCBC5BA, 0xFF6D5D4B, 0xFFFFFFFF},
    /* 33 */ {0xFFE9EEF4, 0xFFFFFFFF, 0xFFF5F8FB, 0xFF1A2230, 0xFF8C98A8, 0xFFADBACB, 0xFF35507A, 0xFFFFFFFF},
};
// Ties the palette table to the shared theme count, so the build stops if a row is added or
// removed without changing kThemeCount, and ThemeFile cannot be left with numbers that have no
// file.
static_assert(std::size(kThemes) == assets::kThemeCount);

// Each {name} token is filled in by StyleSheet with a #rrggbb colour. The braces that open and
// close rules are left alone because only whole tokens are replaced. The palette(window) and
// palette(base) references stay as they are, so Qt resolves them against the palette that is
// written with the sheet.
const char kStyleSheet[] = R"(QToolTip {
  background-color: {tooltip};
  color: {text};
  border: 1px solid {border};
  padding: 2px 4px;
}
QLabel:disabled {
  color: {muted};
}
QGroupBox {
  border: 1px solid {border};
  border-radius: 6px;
  margin-top: 8px;
}
QGroupBox::title {
  subcontrol-origin: margin;
  subcontrol-position: top left;
  left: 8px;
  padding: 0 3px;
  background-color: palette(window);
}
QPushButton {
  background-color: {button};
  border: 1px solid {border};
  border-radius: 5px;
  padding: 2px 4px;  /* the 37-pixel browse buttons need the room */
}
QPushButton:hover {
  background-color: {hover};
  border-color: {hoverBorder};
}
QPushButton:focus {
  border-color: {accent};
}
QPushButton:pressed {
  background-color: {pressed};
  border-color: {accent};
}
QPushButton:disabled {
  background-color: {disabled};
  border-color: {disabledBorder};
  color: {muted};
}
QLineEdit {
  background-color: palette(base);
  border: 1px solid {border};
  border-radius: 4px;
  padding: 1px 3px;
  selection-background-color: {accent};
  selection-color: {accentText};
}
QLineEdit:hover {
  border-color: {hoverBorder};
}
QLineEdit:focus {
  border-color: {accent};
}
QLineEdit:disabled {
  background-color: {disabled};
  border-color: {disabledBorder};
  color: {muted};
}
QAbstractSpinBox QLineEdit, QComboBox QLineEdit {
  border: none;
  border-radius: 0;
  padding: 0;
  background: transparent;
}
QRadioButton {
  spacing: 4px;
}
QRadioButton::indicator {
  width: 11px;
  height: 11px;
  border: 1px solid {border};
  border-radius: 6px;
  background-color: palette(base);
}
QRadioButton::indicator:hover {
  border-color: {accent};
}
QRadioButton::indicator:checked {
  border-color: {accent};
  background-color: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 {accent}, stop:0.5 {accent}, stop:0.62 palette(base), stop:1 palette(base));
}
QRadioButton::indicator:disabled {
  border-color: {disabledBorder};
  background-color: {disabled};
}
QRadioButton:disabled {
  color: {muted};
}
)";

// Interpolates each RGB channel linearly from `from` towards `to`: t = 0 gives `from` and t = 1
// gives `to`. For example, mixing white with black at 0.25 gives 0.75 in each channel, about
// #bfbfbf. The alpha of both inputs is dropped and the result is always opaque.
QColor Mix(QRgb from, QRgb to, double t) {
  const QColor a(from), b(to);
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Formats the colour as #rrggbb, the form the style sheet needs. Any alpha is left out of the
// text.
QString Name(const QColor& colour) { return colour.name(QColor::HexRgb); }

// Builds one theme's style sheet by putting that theme's colours into the shared template, so all
// the themes differ only in their colours.
QString StyleSheet(const Colours& c) {
  // The derived shades lean slightly towards the accent: hover is 8 percent of the way from the
  // button face to the accent, pressed is 18 percent, and the hover border is 45 percent. The
  // tooltip uses the same 6 percent mix as the ToolTipBase palette entry, so the sheet and the
  // palette agree.
  const std::pair<const char*, QColor> values[] = {
      {"{tooltip}", Mix(c.base, c.accent, 0.06)},
      {"{text}", QColor(c.text)},
      {"{border}", QColor(c.border)},
      {"{button}", QColor(c.button)},
      {"{hover}", Mix(c.button, c.accent, 0.08)},
      {"{hoverBorder}", Mix(c.border, c.accent, 0.45)},
      {"{pressed}", Mix(c.button, c.accent, 0.18)},
      {"{accent}", QColor(c.accent)},
      {"{accentText}", QColor(c.accentText)},
      {"{disabled}", Mix(c.window, c.border, 0.25)},
      {"{disabledBorder}", Mix(c.border, c.window, 0.4)},
      {"{muted}", QColor(c.muted)},
  };
  // Every key is replaced everywhere it appears. The order of replacement does not matter, because
  // no key is contained in another: {accent} does not match inside {accentText}, and {border} does
  // not match inside {hoverBorder}.
  QString sheet = QString::fromUtf8(kStyleSheet);
  for (const auto& [key, colour] : values) sheet.replace(QLatin1String(key), Name(colour));
  return sheet;
}

// Produces the palette entries that are written with the style sheet. Most roles are set for every
// colour group. After them, five entries give the Disabled group its own colours: muted text, and
// the same greyed fill that the sheet uses for disabled controls.
std::vector<ThemePaletteEntry> Palette(const Colours& c) {
  // Each colour role is stored as a single byte next to the colour as QRgb. The lambda applies one
  // role's colour to every group through kAllColourGroups.
  auto all = [](QPalette::ColorRole role, QColor colour) {
    return ThemePaletteEntry{kAllColourGroups, static_cast<std::uint8_t>(role), colour.rgba()};
  };
  // Works like `all`, but the entry applies only to the Disabled group.
  auto disabled = [](QPalette::ColorRole role, QColor colour) {
    return ThemePaletteEntry{QPalette::Disabled, static_cast<std::uint8_t>(role), colour.rgba()};
  };
  // One muted value serves as the placeholder colour and as the disabled colour of all three text
  // roles.
  const QColor muted(c.muted);
  return {
      all(QPalette::Window, QColor(c.window)),
      all(QPalette::WindowText, QColor(c.text)),
      all(QPalette::Base, QColor(c.base)),
      all(QPalette::AlternateBase, Mix(c.base, c.window, 0.5)),
      all(QPalette::Text, QColor(c.text)),
      all(QPalette::Button, QColor(c.button)),
      all(QPalette::ButtonText, QColor(c.text)),
      all(QPalette::Highlight, QColor(c.accent)),
      all(QPalette::HighlightedText, QColor(c.accentText)),
      all(QPalette::ToolTipBase, Mix(c.base, c.accent, 0.06)),
      all(QPalette::ToolTipText, QColor(c.text)),
      all(QPalette::PlaceholderText, muted),
      all(QPalette::Link, QColor(c.accent)),
      all(QPalette::Light, Mix(c.button, 0xFFFFFFFF, 0.6)),
      all(QPalette::Midlight, Mix(c.button, c.border, 0.5)),
      all(QPalette::Mid, QColor(c.border)),
      all(QPalette::Dark, Mix(c.border, c.text, 0.35)),
      all(QPalette::Shadow, Mix(c.border, c.text, 0.6)),
      disabled(QPalette::WindowText, muted),
      disabled(QPalette::Text, muted),
      disabled(QPalette::ButtonText, muted),
      disabled(QPalette::Base, Mix(c.window, c.border, 0.25)),
      disabled(QPalette::Button, Mix(c.window, c.border, 0.25)),
  };
}

}  // namespace

// Writes every theme in kThemes, in order, to the folder given on the command line. It returns 2
// on a usage error, 1 on the first file that cannot be written, and 0 once all of them are
// written.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // The folder is not created here. If it is missing, the first open fails and the program exits
  // with 1.
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // Counting starts at 1, so the file names match the 1-based numbers that ThemeFile takes.
  int n = 0;
  for (const Colours& colours : kThemes) {
    ++n;
    // The palette entries and the filled-in sheet are encoded together into one theme file.
    const std::vector<std::uint8_t> bytes = EncodeTheme({Palette(colours), StyleSheet(colours)});
    // %02d gives theme01.she through theme33.she. QSaveFile writes to a temporary file and
    // replaces the target only on commit, so a failed write does not leave a half-written theme
    // behind.
    QSaveFile file(folder.filePath(QString::asprintf("theme%02d.she", n)));
    // A short write counts as a failure, the same as a failed open or a failed commit.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
      // Stops at the first failure. Themes already committed stay in the folder, and the later
      // ones are not written.
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      return 1;
    }
  }
  return 0;
}
