#pragma once
// The user's input to a widget, as the widget receives it: typed keys and input-method commits
// (the way Chinese text arrives; synthetic key events cannot carry it).
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

#include "platform/win32/code_pages.h"

// Types text one key at a time; only ASCII letters, digits and punctuation.
inline void TypeKeys(QWidget& widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&widget, &release);
  }
}

inline void CommitText(QWidget& widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(&widget, &event);
}

// A UTF-8 literal as a text in the ANSI code page.
inline Text Ansi(const char* utf8) { return QStringToAnsi(QString::fromUtf8(utf8)); }
