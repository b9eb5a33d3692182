// The server list panel's rules that need no window: the title after a change of server and
// the template's dialog units in pixels.
#include "game/server_list_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "linux/iconv_text_codec.h"

namespace launcher {
namespace {

using platform::Rect;

struct TitleCase {
  const char* name;
  std::string title;
  std::string server;
  std::string expected;
};

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(TitleWithChosenServerTest, InsertsTheNameAfterTheFirstDashWithin255Bytes) {
  const TitleCase cases[] = {
      {"Middle", "演示-游戏", "一区", "演示-一区--游戏"},
      {"NoDash", "演示游戏", "一区", "演示游戏"},
      {"DashFirst", "-游戏", "一区", "-一区--游戏"},
      {"DashLast", "演示-", "一区", "演示-一区--"},
      {"OnlyTheFirstDash", "a-b-c", "S", "a-S--b-c"},
      {"EmptyName", "a-b", "", "a---b"},
      {"LongNameCut", "A-B", Repeat("x", 300), "A-" + Repeat("x", 253)},
      // 126 Chinese characters fill 252 of the 253 GBK bytes left: no character is halved.
      {"LongNameCutOnACharacter", "A-B", Repeat("区", 200), "A-" + Repeat("区", 126)},
      {"LongTitleKeepsItsHead", Repeat("t", 120) + "-" + Repeat("u", 7), Repeat("n", 130),
       Repeat("t", 120) + "-" + Repeat("n", 130) + "--" + Repeat("u", 2)},
  };
  platform::linux_backend::IconvTextCodec codec;
  for (const TitleCase& c : cases) {
    const std::string title = TitleWithChosenServer(c.title, c.server, codec);
    EXPECT_EQ(title, c.expected) << c.name;
    EXPECT_LE(codec.Utf8ToGbk(title).value_or(title).size(), 255u) << c.name;
  }
}

struct UnitsCase {
  int32_t x, y, width, height;
  Rect expected;
};

// MS Shell Dlg 8 at 96 dpi: 6 x 13 base units; halves round away from zero.
TEST(DialogUnitsToPixelsTest, ConvertsWithTheDialogFontsBaseUnits) {
  const UnitsCase cases[] = {
      {0, 0, 219, 44, {0, 0, 329, 72}},        // the panel
      {8, 8, 71, 8, {12, 13, 119, 26}},        // "您当前所在的区服 :"
      {170, 22, 46, 14, {255, 36, 324, 59}},   // "换 服"
      {80, 23, 84, 194, {120, 37, 246, 352}},  // the list, its drop-down included
  };
  for (const UnitsCase& c : cases) {
    EXPECT_EQ(DialogUnitsToPixels(c.x, c.y, c.width, c.height), c.expected)
        << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace launcher
