#include "composer/re_encoding.h"

#include <gtest/gtest.h>

namespace {

ByteArray Utf16Le(std::u16string_view units) {
  ByteArray bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

TEST(ToWideTextCp936, GivesUtf16LeWithOrWithoutTheTerminator) {
  struct Case { Text text; std::u16string_view wide; };  // wide: without the terminator
  const Case cases[] = {
      {"abc", u"abc"},
      {"\xBA\xDA\xCC\xE5", u"\u9ED1\u4F53"},  // "黑体": two double-byte characters
      {"{557CF400-1A04-11D3-9A73-0000F81EF32E}", u"{557CF400-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF401-1A04-11D3-9A73-0000F81EF32E}", u"{557CF401-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF402-1A04-11D3-9A73-0000F81EF32E}", u"{557CF402-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF405-1A04-11D3-9A73-0000F81EF32E}", u"{557CF405-1A04-11D3-9A73-0000F81EF32E}"},
      {"{557CF406-1A04-11D3-9A73-0000F81EF32E}", u"{557CF406-1A04-11D3-9A73-0000F81EF32E}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ByteArray withTerminator = Utf16Le(c.wide);
    withTerminator.insert(withTerminator.end(), {0, 0});
    EXPECT_EQ(ToWideTextCp936(c.text), withTerminator);
    EXPECT_EQ(ToWideTextCp936(c.text, true), Utf16Le(c.wide));
  }
  EXPECT_EQ(ToWideTextCp936("{557CF406-1A04-11D3-9A73-0000F81EF32E}").size(), 78u);
}

TEST(ToWideTextCp936, EmptyTextGivesNothingWhateverTheFlag) {
  EXPECT_TRUE(ToWideTextCp936(Text()).empty());
  EXPECT_TRUE(ToWideTextCp936(Text(), false).empty());
  EXPECT_TRUE(ToWideTextCp936(Text(), true).empty());
}

TEST(ToWideTextCp936, ReadsCodePage936NotTheAnsiCodePage) {
  // The single byte 0x80 is the euro sign in code page 936; GB18030 has no such character.
  EXPECT_EQ(ToWideTextCp936("\x80", true), Utf16Le(u"\u20AC"));
}

}  // namespace
