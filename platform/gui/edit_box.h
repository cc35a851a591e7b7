#pragma once
// A single-line text input whose text is a text in the ANSI code page. It may carry a maximum
// length counted in bytes of that code page: an edit by the user (typing, pasting, dropping,
// an input method's commit) keeps only the whole characters that still fit, so a character that
// would not fit whole is refused. Setting the text from the program is not limited.
#include <QLineEdit>
#include <QValidator>

#include "platform/win32/types.h"

class GuiEditBox : public QLineEdit {
 public:
  explicit GuiEditBox(QWidget* parent = nullptr);

  // The box's content; the empty text when the box is empty.
  Text ReadText() const;
  void SetText(const Text& text);

  // 0 means no maximum.
  void SetMaxBytes(int maxBytes);
  int MaxBytes() const { return maxBytes_; }

 private:
  class ByteLimit final : public QValidator {
   public:
    explicit ByteLimit(const GuiEditBox& box) : box_(box) {}
    State validate(QString& input, int& pos) const override;

   private:
    const GuiEditBox& box_;
  };

  int maxBytes_ = 0;
  bool settingText_ = false;
  QString lastText_;  // the text before the edit being validated
  ByteLimit byteLimit_{*this};
};
