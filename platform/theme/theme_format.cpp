/*
 * Reads and writes the theme file layout. ParseTheme walks the bytes with a bounds-checked Reader,
 * checking the magic, the version, and each entry's group and role, then requires valid UTF-8. It
 * writes *theme only once all of that has passed. EncodeTheme writes the same layout, and
 * ThemePalette applies entries in order, so a later entry overrides an earlier one for the same
 * group and role.
 */
#include "platform/theme/theme_format.h"

#include <QStringDecoder>
#include <cstring>

#include "platform/win32/little_endian.h"

namespace {

constexpr char kMagic[4] = {'.', 'S', 'H', 'E'};
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kEntrySize = 6;

// Reads little-endian values from a byte span; every read first checks that the bytes are there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - at_; }
  // A request for more bytes than remain fails without moving the position, so a truncated file is
  // caught at its first missing field.
  bool Take(std::size_t n, std::span<const std::uint8_t>* out) {
    if (n > left()) return false;
    *out = bytes_.subspan(at_, n);
    at_ += n;
    return true;
  }
  bool U8(std::uint8_t* v) { return Number(1, v, [](const std::uint8_t* p) { return *p; }); }
  bool U16(std::uint16_t* v) { return Number(2, v, ReadLe16); }
  bool U32(std::uint32_t* v) { return Number(4, v, ReadLe32); }

 private:
  template <typename T, typename Read>
  bool Number(std::size_t n, T* v, Read read) {
    std::span<const std::uint8_t> b;
    if (!Take(n, &b)) return false;
    *v = read(b.data());
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void PutLE(std::vector<std::uint8_t>* out, std::uint32_t value, int n) {
  for (int i = 0; i < n; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool KnownGroup(std::uint8_t group) {
  return group == kAllColourGroups || group < QPalette::NColorGroups;
}

bool KnownRole(std::uint8_t role) { return role < QPalette::NColorRoles; }

}  // namespace

bool ParseTheme(std::span<const std::uint8_t> bytes, Theme* theme) {
  Reader in(bytes);
  std::span<const std::uint8_t> magic;
  std::uint16_t version = 0, entries = 0;
  if (!in.Take(sizeof kMagic, &magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
    return false;
  if (!in.U16(&version) || version != kThemeFormatVersion) return false;
  // Three entries need 18 bytes. A count that claims more than the bytes left is refused, so
  // reserve never allocates for a count the file cannot hold.
  if (!in.U16(&entries) || entries * kEntrySize > in.left()) return false;  // before reserving

  Theme parsed;
  parsed.palette.reserve(entries);
  for (int i = 0; i < entries; ++i) {
    ThemePaletteEntry entry{};
    std::uint32_t colour = 0;
    if (!in.U8(&entry.group) || !in.U8(&entry.role) || !in.U32(&colour)) return false;
    // Unknown groups or roles reject the whole file rather than being skipped.
    if (!KnownGroup(entry.group) || !KnownRole(entry.role)) return false;
    entry.colour = colour;
    parsed.palette.push_back(entry);
  }

  std::uint32_t sheetSize = 0;
  std::span<const std::uint8_t> sheet;
  // The length must equal exactly the bytes left, so both trailing bytes and a short sheet are
  // refused; after that check, Take cannot fail.
  if (!in.U32(&sheetSize) || sheetSize != in.left() || !in.Take(sheetSize, &sheet)) return false;
  // The stateless decoder converts the whole sheet in one call. hasError then reports any invalid
  // UTF-8, and the file is refused.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  parsed.styleSheet = utf8(QByteArrayView(sheet.data(), static_cast<qsizetype>(sheet.size())));
  if (utf8.hasError()) return false;

  *theme = std::move(parsed);
  return true;
}

std::vector<std::uint8_t> EncodeTheme(const Theme& theme) {
  const QByteArray sheet = theme.styleSheet.toUtf8();
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  PutLE(&out, kThemeFormatVersion, 2);
  // The count is written in 2 bytes and the colour in 4, matching what ParseTheme reads.
  PutLE(&out, static_cast<std::uint32_t>(theme.palette.size()), 2);
  for (const ThemePaletteEntry& entry : theme.palette) {
    out.push_back(entry.group);
    out.push_back(entry.role);
    PutLE(&out, entry.colour, 4);
  }
  PutLE(&out, static_cast<std::uint32_t>(sheet.size()), 4);
  out.insert(out.end(), sheet.begin(), sheet.end());
  return out;
}

QPalette ThemePalette(const Theme& theme, const QPalette& base) {
  QPalette palette = base;
  for (const ThemePaletteEntry& entry : theme.palette) {
    const auto role = static_cast<QPalette::ColorRole>(entry.role);
    // fromRgba keeps the entry's alpha.
    const QColor colour = QColor::fromRgba(entry.colour);
    // kAllColourGroups sets the role in every colour group at once.
    if (entry.group == kAllColourGroups)
      palette.setColor(role, colour);
    else
      palette.setColor(static_cast<QPalette::ColorGroup>(entry.group), role, colour);
  }
  return palette;
}
