#include "platform/gui/edit_box.h"

#include "platform/win32/code_pages.h"

namespace {

qsizetype AnsiBytes(const QString& text) {
  return static_cast<qsizetype>(QStringToAnsi(text).size());
}

qsizetype CommonPrefix(const QString& a, const QString& b, qsizetype limit) {
  qsizetype n = 0;
  while (n < limit && n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

GuiEditBox::GuiEditBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

Text GuiEditBox::ReadText() const { return QStringToAnsi(text()); }

void GuiEditBox::SetText(const Text& text) {
  settingText_ = true;
  setText(AnsiToQString(text));
  settingText_ = false;
}

void GuiEditBox::SetMaxBytes(int maxBytes) {
  maxBytes_ = maxBytes > 0 ? maxBytes : 0;
  setValidator(maxBytes_ > 0 ? &byteLimit_ : nullptr);
}

// An edit puts its new text just before the cursor and leaves the text after the cursor as it
// was. When the result is too long, keep the insertion's leading whole characters that fit.
QValidator::State GuiEditBox::ByteLimit::validate(QString& input, int& pos) const {
  if (box_.settingText_ || AnsiBytes(input) <= box_.maxBytes_) return Acceptable;
  const QString& before = box_.lastText_;
  const QString suffix = input.mid(pos);
  // (QString::endsWith is false for a null string, so compare the tail itself.)
  if (pos < 0 || pos > input.size() || suffix.size() > before.size() ||
      before.right(suffix.size()) != suffix)
    return Invalid;
  const qsizetype prefixLength = CommonPrefix(before, input, qMin<qsizetype>(pos, before.size() - suffix.size()));
  const QString prefix = input.left(prefixLength);
  const QString inserted = input.mid(prefixLength, pos - prefixLength);

  qsizetype room = box_.maxBytes_ - AnsiBytes(prefix) - AnsiBytes(suffix);
  qsizetype kept = 0;
  while (kept < inserted.size()) {
    const qsizetype length = inserted[kept].isHighSurrogate() && kept + 1 < inserted.size() ? 2 : 1;
    const qsizetype bytes = AnsiBytes(inserted.mid(kept, length));
    if (bytes > room) break;
    room -= bytes;
    kept += length;
  }
  if (kept == 0) return Invalid;  // nothing of it fits: the edit is undone
  input = prefix + inserted.left(kept) + suffix;
  pos = static_cast<int>(prefixLength + kept);
  return Acceptable;
}
