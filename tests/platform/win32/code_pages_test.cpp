/*
 * Tests the program's MultiByteToWideChar and its QStringToAnsi and AnsiToQString pair. With a
 * length of -1, the terminator is counted and converted. Code page 936 and the ANSI code page
 * decode the same two-byte characters. Bytes that do not decode become U+FFFD. Unknown code pages,
 * nonzero flags, null input or too little room give 0.
 */
#include <gtest/gtest.h>

#include "platform/win32/code_pages.h"

namespace {

std::u16string Convert(UINT codePage, const char* text) {
  // A first call with no buffer returns the length in char16_t units, terminator included; the
  // second call fills a string of exactly that size.
  int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  EXPECT_EQ(MultiByteToWideChar(codePage, 0, text, -1, out.data(), n), n);
  return out;
}

TEST(MultiByteToWideChar, CountsAndConvertsTheTerminatorToo) {
  EXPECT_EQ(Convert(CP_ACP, "abc"), std::u16string(u"abc\0", 4));
  EXPECT_EQ(Convert(CP_ACP, ""), std::u16string(1, u'\0'));
  // "黑体" in code page 936 / GB18030.
  EXPECT_EQ(Convert(CP_936, "\xBA\xDA\xCC\xE5"), std::u16string(u"\u9ED1\u4F53\0", 3));
  EXPECT_EQ(Convert(CP_ACP, "\xBA\xDA\xCC\xE5"), std::u16string(u"\u9ED1\u4F53\0", 3));
}

TEST(MultiByteToWideChar, TheAnsiCodePageHoldsWhatCodePage936Lacks) {
  // An emoji lies outside code page 936; the ANSI code page (GB18030) still round-trips it.
  Text euroAndEmoji = QStringToAnsi(QString::fromUtf8("\xE2\x82\xAC\xF0\x9F\x98\x80"));
  EXPECT_EQ(AnsiToQString(euroAndEmoji), QString::fromUtf8("\xE2\x82\xAC\xF0\x9F\x98\x80"));
}

TEST(MultiByteToWideChar, RefusesBadArgumentsAndShortRoom) {
  char16_t room[2];
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 1, "abc", -1, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, nullptr, 0), 0);
  // "abc" needs four units with its terminator, so two units of room make the call fail instead of
  // truncating.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, room, 2), 0);
}

TEST(MultiByteToWideChar, BrokenBytesBecomeReplacementCharacters) {
  EXPECT_EQ(Convert(CP_936, "a\xFF" "b"), std::u16string(u"a\uFFFDb\0", 4));
  // A lead byte left alone at the end of the input also becomes one replacement character.
  EXPECT_EQ(Convert(CP_ACP, "a\xBA"), std::u16string(u"a\uFFFD\0", 3));
}

}  // namespace
