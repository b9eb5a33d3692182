// The client on desktops other than the one monitor at 96 dpi: two monitors side by side, and a
// display scaled twice over. Every placement is the monitor's the window is on.
#include <gtest/gtest.h>

#include <string>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

// Two monitors of 1280 x 800, the left one the primary, with the usual panels' margins around
// the whole desktop: each monitor's work area is its part of the desktop's.
constexpr XvfbOptions kTwoMonitors = {.width = 2560,
                                      .height = 800,
                                      .margin_left = 30,
                                      .margin_top = 40,
                                      .margin_right = 20,
                                      .margin_bottom = 50,
                                      .monitors = 2};
constexpr XRect kLeftWorkArea = {30, 40, 1280 - 30, 800 - 40 - 50};
constexpr XRect kRightWorkArea = {1280, 40, 1280 - 20, 800 - 40 - 50};
constexpr XRect kRightScreen = {1280, 0, 1280, 800};

bool Inside(const XRect& inner, const XRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class TwoMonitorsTest : public ClientE2eTest {
 protected:
  TwoMonitorsTest() : ClientE2eTest(kTwoMonitors) {}

  std::optional<XRect> Frame(XWindowId window) const { return display_.Frame(window); }
  bool AwaitFrame(XWindowId window, const XRect& expected) const {
    return WaitFor([&] { return Frame(window) == expected; }, kLimit);
  }

  // Drags the launcher by its skin through `steps` (screen points of the pointer).
  bool Drag(std::initializer_list<Point> steps) const {
    const Point grip = OnScreen({300, 40});
    if (!display_.MovePointer(grip.x, grip.y) || !display_.Press(1)) return false;
    for (const Point step : steps) {
      if (!display_.MovePointer(step.x, step.y)) return false;
    }
    return true;
  }
};

// One run of the client on the desktop: where the launcher opens, where a drag takes it, and
// where the game window opens and goes.
TEST_F(TwoMonitorsTest, EveryWindowStaysOnTheMonitorItIsOn) {
  // The launcher opens centred on the monitor under the pointer, the one on the right.
  ASSERT_TRUE(display_.MovePointer(2000, 400));
  ASSERT_TRUE(Start()) << Err();
  const XRect opened = *Frame(window_);
  const XRect centred = {kRightWorkArea.x + (kRightWorkArea.width - opened.width) / 2,
                         kRightWorkArea.y + (kRightWorkArea.height - opened.height) / 2,
                         opened.width, opened.height};
  EXPECT_EQ(opened, centred) << Described(opened);

  // Dragged left across the seam and far past the desktop's left edge, it stops at the left
  // monitor's work area...
  ASSERT_TRUE(Drag({{1500, 300}, {1000, 300}, {500, 300}, {2, 300}}));
  EXPECT_TRUE(
      WaitFor([&] { return Frame(window_) && Frame(window_)->x == kLeftWorkArea.x; }, kLimit))
      << Described(Frame(window_));
  EXPECT_TRUE(Inside(*Frame(window_), kLeftWorkArea)) << Described(Frame(window_));
  // ...and dragged back right past the desktop's right edge, at the right one's.
  for (const Point step : {Point{800, 300}, Point{1400, 300}, Point{2000, 300}, Point{2559, 300}}) {
    ASSERT_TRUE(display_.MovePointer(step.x, step.y));
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::optional<XRect> frame = Frame(window_);
        return frame && frame->x + frame->width == kRightWorkArea.x + kRightWorkArea.width;
      },
      kLimit))
      << Described(Frame(window_));
  EXPECT_TRUE(Inside(*Frame(window_), kRightWorkArea)) << Described(Frame(window_));
  ASSERT_TRUE(display_.Release(1));

  // The game window opens maximized on the launcher's monitor and goes full screen there.
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  EXPECT_TRUE(AwaitFrame(game, kRightWorkArea)) << Described(Frame(game));
  ASSERT_TRUE(display_.Keys("F11"));
  EXPECT_TRUE(AwaitFrame(game, kRightScreen)) << Described(Frame(game));
  ASSERT_TRUE(display_.Keys("F11"));
  EXPECT_TRUE(AwaitFrame(game, kRightWorkArea)) << Described(Frame(game));
}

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
