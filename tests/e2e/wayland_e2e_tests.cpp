// The client on a Wayland desktop: weston's headless compositor with Xwayland, the client started
// as a Wayland session starts programs (WAYLAND_DISPLAY set, no GDK_BACKEND).
#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

constexpr XvfbOptions kWestonDesktop = {
    .width = 1024, .height = 768, .server = XServer::kWestonXwayland};
constexpr XRect kWestonMonitor = {0, 0, kWestonDesktop.width, kWestonDesktop.height};

class WaylandSessionE2eTest : public ClientE2eTest {
 protected:
  WaylandSessionE2eTest() : ClientE2eTest(kWestonDesktop) {}
};

// Headless weston has no seat: this Xwayland dies when XTest moves its pointer, and gives no
// window the keyboard. The way in is the login page's quick link, given as the start address.
TEST_F(WaylandSessionE2eTest, QuickLinkLeadsFromTheLauncherIntoTheGameThroughXwayland) {
  ASSERT_TRUE(Start({Url("/game/play?user=demo&skey=42&t=1")})) << Err();
  const XWindowId game = GameWindow(kLimit);
  ASSERT_NE(game, 0u) << Err();
  EXPECT_TRUE(AwaitReport("load", "/game/play").has_value());
  // Weston publishes no work area to X clients: the monitor's own area is the one to fill.
  WaitFor([&] { return display_.Frame(game) == kWestonMonitor; }, kGrace);
  EXPECT_EQ(display_.Frame(game), kWestonMonitor);
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(window_); }, kLimit));
}

}  // namespace
}  // namespace launcher::testing
