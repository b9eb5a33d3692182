// The game window of the real packed client, under Xvfb with openbox, against the demo
// platform's game page.
#include <string>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

class GameWindowTest : public ClientE2eTest {};

// The game window opens maximized in the work area, and a right click in its page goes to the
// page's script as the client's event (kind, x and y in the page, shift), not to the page.
TEST_F(GameWindowTest, GameWindowFillsTheWorkAreaAndReportsRightClicksToThePage) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  EXPECT_TRUE(WaitFor([&] { return display_.Frame(game) == kWorkArea; }, kLimit))
      << "frame " << display_.Frame(game).value_or(XRect{}).width;

  constexpr int kTitleBand = 27;  // the demo skin's title band
  const Point in_page{100, 60};
  ASSERT_TRUE(ClickAt({kWorkArea.x + in_page.x, kWorkArea.y + kTitleBand + in_page.y}, 3));
  const auto call = [&](const std::string& args) {
    return AwaitReport([&](const Json::Value& report) {
      return report["event"] == "clientCallJs" && report["args"] == args;
    });
  };
  EXPECT_TRUE(call("2,100,60,0").has_value()) << Err();
  EXPECT_TRUE(call("3,100,60,0").has_value()) << Err();
  EXPECT_TRUE(AwaitReport("isReady", "/game/play").has_value());
  EXPECT_FALSE(AwaitReport(
                   [](const Json::Value& report) {
                     return report["event"] == "contextmenu" && report["page"] == "/game/play";
                   },
                   1s)
                   .has_value());
}

}  // namespace
}  // namespace launcher::testing
