// GBK through the system's code page 936.
#include <gtest/gtest.h>

#include "win32/code_page_text_codec.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {
namespace {

TEST(CodePageTextCodec, DecodesGbkToUtf8) {
  struct Case {
    std::string gbk;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"title=Launcher 1.0", "title=Launcher 1.0"},
      {"\xC6\xF4\xB6\xAF\xCA\xA7\xB0\xDC", "启动失败"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  CodePageTextCodec codec;
  for (const Case& c : cases) EXPECT_EQ(codec.GbkToUtf8(c.gbk), c.utf8) << c.gbk;
}

TEST(CodePageTextCodec, EncodesUtf8AsGbkWhereGbkHasTheCharacters) {
  CodePageTextCodec codec;
  EXPECT_EQ(codec.Utf8ToGbk("演示游戏"), "\xD1\xDD\xCA\xBE\xD3\xCE\xCF\xB7");
  EXPECT_EQ(codec.Utf8ToGbk("title=中文 1.0"), "title=\xD6\xD0\xCE\xC4 1.0");
  EXPECT_EQ(codec.Utf8ToGbk(""), "");
  EXPECT_EQ(codec.Utf8ToGbk("\xF0\x9F\x98\x80"), std::nullopt);  // an emoji: GBK has none
  EXPECT_EQ(codec.Utf8ToGbk("ok\xFF"), std::nullopt);            // no UTF-8
}

TEST(CodePageTextCodec, RefusesBytesThatAreNoGbk) {
  CodePageTextCodec codec;
  for (const std::string bad : {"\xC6", "ok\xC6\x20", "\xFF\xFF"}) {
    EXPECT_EQ(codec.GbkToUtf8(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend

namespace launcher::platform::win32_backend {
namespace {

// Batch scripts go out in the console's code page. ASCII is the same in every one of them; a
// game controller sign is in none, so the script is refused rather than garbled.
TEST(ConsoleText, KeepsAsciiAndRefusesWhatTheConsoleCodePageLacks) {
  EXPECT_EQ(ConsoleText("rename \"C:\\\\Games\\\\100%% a.exe\""),
            "rename \"C:\\\\Games\\\\100%% a.exe\"");
  EXPECT_EQ(ConsoleText(""), "");
  EXPECT_EQ(ConsoleText("C:\\\xF0\x9F\x8E\xAE.exe"), std::nullopt);
  EXPECT_EQ(ConsoleText("C:\\\xFF.exe"), std::nullopt);
}

}  // namespace
}  // namespace launcher::platform::win32_backend
