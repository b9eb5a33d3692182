// The game window's key bindings, key filter, page coordinates, titles and relaunch command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_commands.h"
#include "linux/iconv_text_codec.h"
#include "platform/window_codes.h"

namespace launcher {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// Sets just the two fields the binding tests vary; the rest of the entry keeps its defaults.
GameButtonEntry Button(int32_t type, int32_t short_cut) {
  GameButtonEntry entry;
  entry.type = type;
  entry.shortCut = short_cut;
  return entry;
}

MenuEntry Menu(int32_t type, int32_t short_cut) {
  MenuEntry entry;
  entry.type = type;
  entry.shortCut = short_cut;
  return entry;
}

TEST(GameShortcutsTest, DemoSkinBindsFullScreenAndTheBossKey) {
  // A slot's index is the function key's number, so short cut 8 fills slot 8 for F8. The close
  // button's 0 stands for no key.
  const ShortcutSlots slots =
      BindShortcuts({Button(kFullScreenButton, 8), Button(kTrayButton, 9), Button(kCloseButton, 0)},
                    {Menu(3, 11)});
  // Whole arrays are compared, so a binding in a slot not listed here fails the test as well.
  ShortcutSlots expected{};
  expected[8] = GameAction::kToggleFullScreen;
  expected[9] = GameAction::kHideToTray;
  expected[11] = GameAction::kToggleFullScreen;
  EXPECT_EQ(slots, expected);
}

TEST(GameShortcutsTest, LaterRowsWinAndKeysOutsideOneToTwelveBindNothing) {
  // Buttons bind before menus, whatever the order of the entries: the menu's close question
  // replaces the close button on F4.
  const ShortcutSlots slots = BindShortcuts(
      {Button(kCloseButton, 4), Button(kRestoreButton, 4), Button(kMinimizeButton, 13),
       Button(kMaximizeButton, -1), Button(kLinkButton, 5)},
      {Menu(1, 4), Menu(2, 12), Menu(7, 6)});
  // Keys 13 and -1 are out of range, while 12 is the last one accepted. Slots 5 and 6 stay empty
  // although their keys are valid: neither the link button nor menu type 7 binds an action.
  ShortcutSlots expected{};
  expected[4] = GameAction::kConfirmClose;
  expected[12] = GameAction::kAskAndCleanCache;
  EXPECT_EQ(slots, expected);
}

TEST(GameWindowCommandTest, TheWindowsOwnCommandsAndNoOther) {
  // The unused numbers 1525, 1529 and 1531 beside the real commands guard against a range check
  // replacing the exact match. A title-bar button's id is not a window command either, so it must
  // give kNone.
  const std::vector<std::pair<int, GameAction>> cases = {
      {1526, GameAction::kConfirmClose},
      {1527, GameAction::kAskAndCleanCache},
      {1528, GameAction::kToggleFullScreen},
      {1530, GameAction::kHideToTray},
      {1525, GameAction::kNone},
      {1529, GameAction::kNone},
      {1531, GameAction::kNone},
      {kGameButtonIdBase + kCloseButton, GameAction::kNone},
      {0, GameAction::kNone}};
  for (const auto& [command, action] : cases) {
    EXPECT_EQ(WindowCommandAction(command), action) << command;
  }
}

TEST(GameKeyFilterTest, FunctionKeysAreSwallowedAndF9RunsOnlyFromTheBossKey) {
  ShortcutSlots slots{};
  slots[8] = GameAction::kToggleFullScreen;
  slots[9] = GameAction::kHideToTray;
  struct Case {
    int key;
    bool swallow;
    GameAction action;
  };
  // Slot n belongs to key kVkF1 + n - 1, so kVkF1 + 7 is F8 and reads slot 8. F9 is swallowed
  // without an action even though slot 9 is filled, and an empty slot still keeps its key from the
  // page.
  const std::vector<Case> cases = {
      {platform::kVkF1 + 7, true, GameAction::kToggleFullScreen},
      {platform::kVkF1 + 8, true, GameAction::kNone},  // F9
      {platform::kVkF1, true, GameAction::kNone},      // empty slot
      {platform::kVkF12, true, GameAction::kNone},
      {platform::kVkReturn, false, GameAction::kNone},
      {platform::kVkEscape, false, GameAction::kNone},
      {'A', false, GameAction::kNone},
  };
  for (const Case& c : cases) {
    const KeyDecision decision = FilterGameKey(slots, c.key);
    EXPECT_EQ(decision.swallow, c.swallow) << c.key;
    EXPECT_EQ(decision.action, c.action) << c.key;
  }
}

TEST(GamePagePointTest, RightClicksAreBrowserRelativeAndNothingAboveTheBrowser) {
  // The cases depend on two of these measures: the title band's height of 27 and the side edge's
  // width of 3.
  const FrameSizes sizes = {Size{6, 27}, Size{2, 27}, Size{6, 27}, Size{3, 2},
                            Size{3, 2},  Size{4, 5},  Size{2, 5},  Size{4, 5}};
  const Rect normal{100, 50, 1100, 690};
  const Rect maximized{0, 24, 1280, 800};
  struct Case {
    Point screen;
    Rect window;
    GameWindowMode mode;
    std::optional<Point> expected;
  };
  // In the normal window both measures come off: (110, 80) gives 110 - 100 - 3 = 7 and 80 - 50 -
  // 27 = 3, while y = 76 gives -1 and so no point. Maximized, only the title band counts: 60 - 24
  // - 27 = 9, with x unchanged. In full screen the page starts at the window's own corner.
  const std::vector<Case> cases = {
      {{110, 80}, normal, GameWindowMode::kNormal, Point{7, 3}},
      {{110, 77}, normal, GameWindowMode::kNormal, Point{7, 0}},
      {{110, 76}, normal, GameWindowMode::kNormal, std::nullopt},
      {{10, 60}, maximized, GameWindowMode::kMaximized, Point{10, 9}},
      {{10, 40}, maximized, GameWindowMode::kMaximized, std::nullopt},
      {{10, 5}, Rect{0, 0, 1280, 800}, GameWindowMode::kFullScreen, Point{10, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PagePoint(c.screen, c.window, c.mode, sizes), c.expected)
        << c.screen.x << "," << c.screen.y;
  }
}

// The 255 bytes are counted in GBK, two a Chinese character, as the system keeps the title.
TEST(GameTitleTest, TitlesStayWithinTheirBufferWithoutCuttingACharacter) {
  platform::linux_backend::IconvTextCodec codec;
  EXPECT_EQ(TitleWithServer("演示游戏", "青龙一区", codec), "演示游戏青龙一区");
  EXPECT_EQ(TitleWithServer("演示游戏", "", codec), "演示游戏");
  EXPECT_EQ(TitleWithValue("演示游戏", "公告", codec), "演示游戏-公告");
  // 127 Chinese characters are 254 bytes: the dash fits, the next character does not.
  std::string long_title;
  for (int i = 0; i < 127; ++i) long_title += "龙";
  EXPECT_EQ(TitleWithValue(long_title, "区", codec), long_title + "-");
  // The server name starts with a two-byte character, which would make 256 bytes, so nothing of it
  // is added.
  EXPECT_EQ(TitleWithServer(long_title, "一区", codec), long_title);
  // substr(3) drops one character, three bytes in UTF-8, leaving 126 characters or 252 GBK bytes.
  // The first character of the name brings that to 254, and the second would reach 256.
  EXPECT_EQ(TitleWithServer(long_title.substr(3), "一区", codec), long_title.substr(3) + "一");
  // ASCII counts one byte; a character GBK lacks counts one, the "?" it becomes.
  EXPECT_EQ(CutTitle(std::string(300, 'a'), codec), std::string(255, 'a'));
  // The first emoji fills byte 255 and the second is dropped; the two-byte character in the next
  // check does not fit in that single byte.
  EXPECT_EQ(CutTitle(std::string(254, 'a') + "😀😀", codec), std::string(254, 'a') + "😀");
  EXPECT_EQ(CutTitle(std::string(254, 'a') + "龙", codec), std::string(254, 'a'));
}

TEST(GameRelaunchTest, TheAddressIsOneArgumentAndAnEmptyOneIsLeftOut) {
  // An empty address must leave the list empty rather than add an empty string, which the new
  // process would receive as an argument.
  const platform::CommandLine plain = RelaunchCommand("/opt/game/launcher", "");
  EXPECT_EQ(plain.program, "/opt/game/launcher");
  EXPECT_TRUE(plain.arguments.empty());
  const platform::CommandLine with_address =
      RelaunchCommand("/opt/game/launcher", "http://127.0.0.1/game/play?a=1 b");
  // The space in the address neither splits it nor adds quotes.
  EXPECT_EQ(with_address.arguments, std::vector<std::string>{"http://127.0.0.1/game/play?a=1 b"});
}

}  // namespace
}  // namespace launcher
