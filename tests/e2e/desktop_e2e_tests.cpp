// The real packed client on a desktop where the platform is slow, under Xvfb with openbox: the
// hand-over from the launcher to the game window never leaves the player looking at nothing,
// and the GM chat window goes and comes back with the game window.
#include <ostream>
#include <string>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

// The platform's paths of the player's name (and the chat page's address) and of the server's
// name for the demo login's server key 42.
constexpr char kSignedQueryPath[] = "/api/";
constexpr char kServerNamePath[] = "/api/42";
// The player's name is drawn right-aligned in the 100 pixels before the server list button's
// configured x (404).
constexpr XRect kUserName = {kWorkArea.x + 304, kWorkArea.y + 6, 100, 16};
// A point of the title's box that no text of these titles reaches: painted once the window's
// frame is.
constexpr Point kTitleBoxEnd = {kTitleText.x + kTitleText.width - 4, kTitleText.y + 8};
// The demo skin's GM chat button, at the right end of its 64-wide cell at x = -384.
constexpr Point kGmButton = {kWorkArea.x + kWorkArea.width - 384 + 58, kWorkArea.y + 14};

class DesktopTest : public ClientE2eTest {
 protected:
  // From the login on, until the game window is on screen: the game window, and whether at
  // any look before then neither window was on screen.
  struct Handover {
    XWindowId game = 0;
    bool gap = false;
  };
  Handover WatchHandover() const {
    Handover seen;
    WaitFor(
        [&] {
          // The launcher first: it goes only after the game window has come, so a launcher seen
          // gone with no game window found after it is a gap.
          const bool launcher_shown = display_.IsOnScreen(window_);
          seen.game = display_.FindByRole("game", std::chrono::milliseconds(0));
          if (seen.game == 0 && !launcher_shown) seen.gap = true;
          return seen.game != 0;
        },
        kLimit);
    return seen;
  }

  Pixels Shot(const XRect& rect) const { return Region(display_.Capture(), rect); }
};

struct LateNames {
  std::string name;
  std::string signed_query_fault;  // the player's name (and the chat page's address)
  std::string server_name_fault;
  bool user_name_shows = false;
  bool server_name_shows = false;
};

void PrintTo(const LateNames& names, std::ostream* out) { *out << names.name; }

class LateNamesTest : public DesktopTest, public ::testing::WithParamInterface<LateNames> {};

// With the platform answering after 5 s, the game window's frame is on screen before the
// names, and the launcher until then; each name is drawn when it comes, and a name whose
// request fails stays away (judged once the other, later name has come).
TEST_P(LateNamesTest, TheGameWindowShowsBeforeThePlatformAnswers) {
  const LateNames& names = GetParam();
  platform_.SetFault(kSignedQueryPath, names.signed_query_fault);
  platform_.SetFault(kServerNamePath, names.server_name_fault);
  ASSERT_TRUE(UseLoginControl(kSubmitLogin)) << Err();
  const XWindowId launcher = window_;

  const Handover handover = WatchHandover();
  ASSERT_NE(handover.game, 0u) << Err();
  EXPECT_FALSE(handover.gap) << "neither window was on screen";
  ASSERT_TRUE(Near(AwaitPixel(kTitleBoxEnd, kTitleBackground), kTitleBackground)) << Err();
  const Screenshot first = display_.Capture();
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(launcher); }, kLimit));

  // The configured title alone ("演示游戏") ends well left of the box's middle.
  const int title_end = TextEnd(first, kTitleText);
  EXPECT_LT(title_end, kTitleText.x + kTitleText.width / 2);
  const Pixels no_user_name = Region(first, kUserName);
  if (names.user_name_shows) {
    EXPECT_TRUE(WaitFor([&] { return Shot(kUserName) != no_user_name; }, kLimit));
  }
  if (names.server_name_shows) {
    EXPECT_TRUE(
        WaitFor([&] { return TextEnd(display_.Capture(), kTitleText) > title_end + 30; }, kLimit));
  }
  const Screenshot last = display_.Capture();
  EXPECT_EQ(Region(last, kUserName) != no_user_name, names.user_name_shows);
  EXPECT_EQ(TextEnd(last, kTitleText) > title_end + 30, names.server_name_shows);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, LateNamesTest,
    ::testing::Values(LateNames{"BothLate", "late", "late", true, true},
                      LateNames{"TheServerNameFails", "late", "500", true, false},
                      LateNames{"TheUserNameFails", "500", "late", false, true}),
    [](const ::testing::TestParamInfo<LateNames>& case_info) { return case_info.param.name; });

// The boss key hides the open GM chat window with the game window, and brings both back.
TEST_F(DesktopTest, TheBossKeyTakesTheOpenChatAlong) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(AwaitReport("getGsName", "/gm/chat").has_value());
  ASSERT_TRUE(ClickAt(kGmButton));
  const XWindowId chat = display_.FindByRole("gm-chat", kLimit);
  ASSERT_NE(chat, 0u) << Err();

  ASSERT_TRUE(display_.Keys("alt+d"));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(game); }, kLimit)) << Err();
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(chat); }, kLimit)) << Err();
  ASSERT_TRUE(display_.Keys("alt+d"));
  EXPECT_TRUE(WaitFor([&] { return display_.IsOnScreen(game); }, kLimit)) << Err();
  EXPECT_TRUE(WaitFor([&] { return display_.IsOnScreen(chat); }, kLimit)) << Err();
}

}  // namespace
}  // namespace launcher::testing
