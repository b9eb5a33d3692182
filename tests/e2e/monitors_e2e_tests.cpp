// The client on a display scaled twice over: every placement is in the application's pixels.
#include <gtest/gtest.h>

#include <string>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

// GDK_SCALE=2 on a 2560 x 1600 screen with a 40-pixel panel at its top: the work area the
// window manager publishes in the screen's pixels is the game window's whole frame.
constexpr XvfbOptions kScaledTwice = {.width = 2560, .height = 1600, .margin_top = 40};

class ScaledDisplayTest : public ClientE2eTest {
 protected:
  ScaledDisplayTest() : ClientE2eTest(kScaledTwice) { environment_["GDK_SCALE"] = "2"; }
};

TEST_F(ScaledDisplayTest, MaximizedGameWindowFillsTheWorkAreaExactly) {
  SetSetting("global", "firstUrl", Url("/game/play?user=demo&skey=42&t=1"));
  ASSERT_TRUE(Launch()) << Err();
  const XWindowId game = GameWindow(kLimit);
  ASSERT_NE(game, 0u) << Err();
  const XRect work_area = {0, 40, 2560, 1600 - 40};
  EXPECT_TRUE(WaitFor([&] { return display_.Frame(game) == work_area; }, kLimit))
      << Described(display_.Frame(game));
}

}  // namespace
}  // namespace launcher::testing
