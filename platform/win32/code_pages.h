#pragma once
// Code pages: the platform's ANSI code page (GB18030 here) and code page 936, converted to and
// from UTF-16 through iconv.
#include <QString>

#include "platform/win32/types.h"

constexpr UINT CP_ACP = 0;  // the platform's ANSI code page
constexpr UINT CP_936 = 936;

// Converts the multi-byte text src in code page codePage (CP_ACP or 936) to UTF-16.
// srcLength -1 converts up to and including the terminating zero byte. With dstRoom 0 it only
// returns the number of UTF-16 units needed; otherwise it writes at most dstRoom units and
// returns the number written, or 0 when the room is too small or the arguments are bad.
// Bytes that do not form a character of the code page become U+FFFD. flags must be 0.
int MultiByteToWideChar(UINT codePage, unsigned long flags, const char* src, int srcLength,
                        WCHAR* dst, int dstRoom);

// Texts in the ANSI code page to and from Qt's strings (for widgets, file names, fonts).
QString AnsiToQString(const Text& text);
Text QStringToAnsi(const QString& string);
// The program's own texts, written in UTF-8 in the sources, as texts in the ANSI code page.
inline Text AnsiFromUtf8(const char* utf8) { return QStringToAnsi(QString::fromUtf8(utf8)); }
