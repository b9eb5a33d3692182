// The client on desktops other than one plain monitor: two monitors side by side, and a display
// scaled twice over. Every placement is on the monitor the window is on, in application pixels.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

// ---------------------------------------------------------------------------------------------
// Two monitors of 1280 x 800, the left one primary, under a 40-pixel panel along the top.

constexpr XvfbOptions kTwoMonitors = {.width = 2560,
                                      .height = 800,
                                      .margin_top = 40,
                                      .server = XServer::kXorgMonitors,
                                      .monitors = 2};
constexpr XRect kLeftMonitor = {0, 0, 1280, 800};
constexpr XRect kRightMonitor = {1280, 0, 1280, 800};
constexpr XRect kLeftWorkArea = {0, 40, 1280, 760};
constexpr XRect kRightWorkArea = {1280, 40, 1280, 760};

// The game's smallest size, which its first restore takes, centred on its monitor.
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 500;
constexpr XRect kRightNormal = {kRightWorkArea.x + (kRightWorkArea.width - kMinWidth) / 2,
                                kRightWorkArea.y + (kRightWorkArea.height - kMinHeight) / 2,
                                kMinWidth, kMinHeight};
// A point of the title band where no button lies, in the window.
constexpr Point kOnTitleBand = {250, 14};

bool Inside(const XRect& inner, const XRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class TwoMonitorsTest : public ClientE2eTest {
 protected:
  TwoMonitorsTest() : ClientE2eTest(kTwoMonitors) {}

  void SetUp() override {
    ClientE2eTest::SetUp();
    SetSetting("global", "minGameWidth", std::to_string(kMinWidth));
    SetSetting("global", "minGameHeight", std::to_string(kMinHeight));
    // The demo skin's maximize and restore buttons, on F2 and F3.
    SetSetting("gamebutton2", "shortCut", "2");
    SetSetting("gamebutton3", "shortCut", "3");
  }

  // Waits until the window lies at `expected`.
  bool AwaitFrame(XWindowId window, const XRect& expected) const {
    return WaitFor([&] { return display_.Frame(window) == expected; }, kLimit);
  }

  // Drags with the left button from `from` through each of `path`, waiting after each step for
  // the window to lie where that step puts it.
  void Drag(XWindowId window, Point from, const std::vector<std::pair<Point, XRect>>& path) const {
    ASSERT_TRUE(display_.MovePointer(from.x, from.y));
    ASSERT_TRUE(display_.Press(1));
    for (const auto& [to, frame] : path) {
      ASSERT_TRUE(display_.MovePointer(to.x, to.y));
      EXPECT_TRUE(AwaitFrame(window, frame))
          << "dragged to " << to.x << "," << to.y << ": " << Described(display_.Frame(window));
    }
    ASSERT_TRUE(display_.Release(1));
  }

  // Each key in turn, and where the game window then lies.
  void PressKeys(XWindowId game, const std::vector<std::pair<std::string, XRect>>& steps) const {
    for (const auto& [keys, frame] : steps) {
      ASSERT_TRUE(display_.Keys(keys));
      EXPECT_TRUE(AwaitFrame(game, frame)) << keys << ": " << Described(display_.Frame(game));
    }
  }
};

// The player's way from the launcher into the game on the right (not the primary) monitor: every
// window lies on one monitor, the one it is on, never across both.
TEST_F(TwoMonitorsTest, EveryPlacementIsOnTheMonitorTheWindowIsOn) {
  // The launcher opens centred on the monitor under the pointer.
  ASSERT_TRUE(display_.MovePointer(1900, 300));
  ASSERT_TRUE(Start({Url("/login.html")})) << Err();
  ASSERT_TRUE(WaitFor([&] { return display_.Frame(window_).has_value(); }, kLimit));
  const XRect start = *display_.Frame(window_);
  EXPECT_EQ(start.x, kRightWorkArea.x + (kRightWorkArea.width - start.width) / 2);
  EXPECT_EQ(start.y, kRightWorkArea.y + (kRightWorkArea.height - start.height) / 2);
  ASSERT_TRUE(LoginPageShown()) << Err();

  // Dragged by its picture onto the left monitor, then past the desktop's far corners: it stops
  // at the edge of the work areas, and comes back where it started.
  const auto at = [&](int x, int y) { return XRect{x, y, start.width, start.height}; };
  const Point grip = OnScreen({300, 40});
  Drag(window_, grip,
       {{{grip.x - 1280, grip.y}, at(start.x - 1280, start.y)},
        {{2, 2}, at(kLeftWorkArea.x, kLeftWorkArea.y)},
        {{2559, 799},
         at(kRightWorkArea.x + kRightWorkArea.width - start.width,
            kRightWorkArea.y + kRightWorkArea.height - start.height)},
        {grip, start}});

  // The game opens maximized on the launcher's monitor.
  ASSERT_TRUE(UseShownLoginControl(kSubmitLogin)) << Err();
  const XWindowId game = GameWindow(kLimit);
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(AwaitReport("load", "/game/play").has_value());
  EXPECT_TRUE(AwaitFrame(game, kRightWorkArea)) << Described(display_.Frame(game));

  // Its GM chat window opens centred on its monitor, between the monitor's corner and the work
  // area's far corner.
  ASSERT_TRUE(AwaitReport("getGsName", "/gm/chat").has_value());
  ASSERT_TRUE(ClickAt({kRightWorkArea.x + kRightWorkArea.width - 384 + 58, kRightWorkArea.y + 14}));
  const XWindowId chat = display_.FindByRole("gm-chat", kLimit);
  ASSERT_NE(chat, 0u) << Err();
  const std::optional<XRect> chat_frame = display_.Frame(chat);
  ASSERT_TRUE(chat_frame.has_value());
  EXPECT_EQ(*chat_frame, (XRect{kRightMonitor.x + (kRightMonitor.width - chat_frame->width) / 2,
                                (kRightMonitor.height - chat_frame->height) / 2, chat_frame->width,
                                chat_frame->height}));
  ASSERT_TRUE(display_.Focus(game));

  // Restore, full screen and maximize fill the monitor it is on.
  PressKeys(game, {{"F3", kRightNormal},
                   {"F11", kRightMonitor},
                   {"F11", kRightNormal},
                   {"F2", kRightWorkArea},
                   {"F11", kRightMonitor},
                   {"F11", kRightWorkArea},
                   {"F3", kRightNormal}});

  // Moved by its title band onto the left monitor, it fills that one.
  const XRect left_normal = {kRightNormal.x - 1280, kRightNormal.y, kMinWidth, kMinHeight};
  const Point band = {kRightNormal.x + kOnTitleBand.x, kRightNormal.y + kOnTitleBand.y};
  Drag(game, band, {{{band.x - 1280, band.y}, left_normal}});
  PressKeys(
      game,
      {{"F2", kLeftWorkArea}, {"F11", kLeftMonitor}, {"F11", kLeftWorkArea}, {"F3", left_normal}});
  EXPECT_TRUE(Inside(*display_.Frame(game), kLeftWorkArea));
}

// ---------------------------------------------------------------------------------------------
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
