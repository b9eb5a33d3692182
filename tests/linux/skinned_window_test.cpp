// A skinned window on a real X server with openbox: what its picture's alpha lets through, to
// the eye and to the mouse, with and without a compositing manager; where it is placed; how a
// move is held inside the work area.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

using platform::kHtCaption;
using platform::MouseAction;
using platform::MouseButton;
using platform::Window;
using platform::WindowKind;

constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kHalfGreen = 0x8000FF00;
constexpr int kSkinWidth = 200;
constexpr int kSkinHeight = 150;

// Opaque red; its top-left 40 x 40 corner fully transparent; its right 40 columns half
// transparent green.
Bitmap SkinPicture() {
  Bitmap picture = SolidBitmap(kSkinWidth, kSkinHeight, kOpaqueRed);
  for (int y = 0; y < kSkinHeight; ++y) {
    for (int x = 0; x < kSkinWidth; ++x) {
      uint32_t& pixel = picture.pixels[static_cast<size_t>(y * kSkinWidth + x)];
      if (x < 40 && y < 40) pixel = 0;
      if (x >= 160) pixel = kHalfGreen;
    }
  }
  return picture;
}

// The core's rule for a move of the launcher: the first edge test of each axis wins.
void KeepInside(const Rect& work, Rect& r) {
  const int width = r.Width();
  const int height = r.Height();
  if (r.left <= work.left) {
    r.left = work.left;
    r.right = r.left + width;
  } else if (r.right >= work.right) {
    r.right = work.right;
    r.left = r.right - width;
  }
  if (r.top <= work.top) {
    r.top = work.top;
    r.bottom = r.top + height;
  } else if (r.bottom >= work.bottom) {
    r.bottom = work.bottom;
    r.top = r.bottom - height;
  }
}

class SkinnedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
  }

  // Shows a kSkinned window with the test picture, its top-left corner at `origin`.
  std::unique_ptr<Window> ShowSkinned(RecordingWindow& events, Point origin) {
    auto window = system_->MakeWindow({.kind = WindowKind::kSkinned,
                                       .role = "launcher",
                                       .title = "Skin",
                                       .bounds = Rect::FromSize(origin, {kSkinWidth, kSkinHeight})},
                                      events);
    window->SetSkin(SkinPicture());
    window->Show(platform::kSwShow);
    return window;
  }

  // A plain window behind, painted blue.
  std::unique_ptr<Window> ShowBehind(RecordingWindow& events) {
    events.paint = [](platform::Painter& painter, const Rect&) {
      painter.Fill({0, 0, 600, 400}, platform::MakeColour(0, 0, 255));
    };
    auto window = system_->MakeWindow({.kind = WindowKind::kPainted,
                                       .role = "behind",
                                       .title = "Behind",
                                       .bounds = {100, 100, 700, 500}},
                                      events);
    window->Show(platform::kSwShow);
    EXPECT_EQ(AwaitPixel({150, 150}, kBlue), kBlue);
    return window;
  }

  std::unique_ptr<platform::WindowSystem> system_;
};

class SkinnedWindowShapeTest : public SkinnedWindowTest,
                               public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      ASSERT_TRUE(Session().StartCompositor());
      ASSERT_TRUE(PumpUntil([] { return gdk_screen_is_composited(gdk_screen_get_default()); }));
    }
    SkinnedWindowTest::SetUp();
  }
  void TearDown() override {
    if (GetParam()) Session().StopCompositor();
  }
};

TEST_P(SkinnedWindowShapeTest, AlphaZeroShowsAndPassesOnWhatLiesBehind) {
  RecordingWindow behind_events;
  auto behind = ShowBehind(behind_events);
  RecordingWindow skin_events;
  auto skin = ShowSkinned(skin_events, {200, 150});

  EXPECT_EQ(AwaitPixel({300, 250}, kRed), kRed);
  EXPECT_EQ(AwaitPixel({210, 160}, kBlue), kBlue) << "the transparent corner";
  // Half-transparent green: blended with the blue behind where a compositor blends, else the
  // shape keeps it and it shows premultiplied.
  const uint32_t half = GetParam() ? 0x008080 : 0x008000;
  EXPECT_TRUE(Near(AwaitPixel({380, 250}, half), half, 16));

  ASSERT_TRUE(Session().MovePointer(300, 250));
  ASSERT_TRUE(Session().Click(1));
  ASSERT_TRUE(PumpUntil([&] { return skin_events.Actions(MouseButton::kLeft).size() >= 2; }));
  EXPECT_EQ(skin_events.mouse.front().client, (Point{100, 100}));
  EXPECT_EQ(skin_events.mouse.front().screen, (Point{300, 250}));

  // Through the corner the click reaches the window behind (which then comes to the front, as
  // on Win32).
  ASSERT_TRUE(Session().MovePointer(210, 160));
  ASSERT_TRUE(Session().Click(1));
  ASSERT_TRUE(PumpUntil([&] { return behind_events.Actions(MouseButton::kLeft).size() >= 2; }));
  EXPECT_EQ(behind_events.Actions(MouseButton::kLeft),
            (std::vector{MouseAction::kDown, MouseAction::kUp}));
  EXPECT_EQ(skin_events.Actions(MouseButton::kLeft),
            (std::vector{MouseAction::kDown, MouseAction::kUp}));
}

INSTANTIATE_TEST_SUITE_P(Compositor, SkinnedWindowShapeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Composited" : "Shaped";
                         });

TEST_F(SkinnedWindowTest, WorkAreaComesFromTheWindowManagerAndPlacementIsKept) {
  EXPECT_EQ(
      system_->Monitors(),
      (std::vector<platform::Monitor>{{.screen = {0, 0, 1024, 768}, .work_area = kWorkArea}}));

  const Rect work = system_->Monitors().front().work_area;
  const Point centred = {work.left + (work.Width() - kSkinWidth) / 2,
                         work.top + (work.Height() - kSkinHeight) / 2};
  RecordingWindow events;
  auto window = ShowSkinned(events, centred);
  const XWindowId id = AwaitWindow("launcher");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Session().Property(id, "_NET_WM_NAME"), "Skin");
  ASSERT_TRUE(PumpUntil([&] {
    return Session().Frame(id) == XRect{centred.x, centred.y, kSkinWidth, kSkinHeight};
  })) << Session().Frame(id)->x
      << "," << Session().Frame(id)->y;
  EXPECT_TRUE(PumpUntil([&] {
    return window->Bounds() == Rect::FromSize(centred, {kSkinWidth, kSkinHeight});
  }));
}

TEST_F(SkinnedWindowTest, DragMovesTheWindowAsTheCoreHoldsIt) {
  RecordingWindow events;
  std::unique_ptr<Window> window;
  events.mouse_hook = [&](const platform::MouseEvent& event) {
    if (event.action == MouseAction::kDown) window->BeginMoveOrResize(kHtCaption);
  };
  events.moving = [&](Rect& bounds) { KeepInside(system_->Monitors().front().work_area, bounds); };
  window = ShowSkinned(events, {400, 300});
  const XWindowId id = AwaitWindow("launcher");
  ASSERT_NE(id, 0u);
  ASSERT_EQ(AwaitPixel({500, 375}, kRed), kRed);

  // Up and left far past the work area's corner, then down and right past its other one.
  ASSERT_TRUE(Session().MovePointer(500, 375));
  ASSERT_TRUE(Session().Press(1));
  ASSERT_TRUE(PumpUntil([&] { return !events.mouse.empty(); }));
  for (const Point step : {Point{400, 300}, Point{200, 150}, Point{50, 20}, Point{5, 5}}) {
    ASSERT_TRUE(Session().MovePointer(step.x, step.y));
    PumpUntil([&] { return !events.proposed_moves.empty(); }, 2s);
  }
  ASSERT_TRUE(PumpUntil([&] {
    return Session().Frame(id) == XRect{kWorkArea.left, kWorkArea.top, kSkinWidth, kSkinHeight};
  }));
  EXPECT_LT(events.proposed_moves.back().left, kWorkArea.left)
      << "proposed before the core held it";

  for (const Point step : {Point{500, 400}, Point{1000, 760}, Point{1023, 767}}) {
    ASSERT_TRUE(Session().MovePointer(step.x, step.y));
    PumpFor(100ms);
  }
  ASSERT_TRUE(Session().Release(1));
  ASSERT_TRUE(PumpUntil([&] {
    return Session().Frame(id) == XRect{kWorkArea.right - kSkinWidth,
                                        kWorkArea.bottom - kSkinHeight, kSkinWidth, kSkinHeight};
  }));
  EXPECT_EQ(window->Bounds(), (Rect{kWorkArea.right - kSkinWidth, kWorkArea.bottom - kSkinHeight,
                                    kWorkArea.right, kWorkArea.bottom}));
  // The move ended with the button: the pointer is the core's again.
  const size_t before = events.mouse.size();
  ASSERT_TRUE(Session().MovePointer(kWorkArea.right - 100, kWorkArea.bottom - 75));
  ASSERT_TRUE(PumpUntil([&] { return events.mouse.size() > before; }));
  EXPECT_EQ(events.mouse.back().action, MouseAction::kMove);
}

// The loop is busy (the web engine starting, say) while the player presses on the window and
// drags: the press and the moves wait in the queue, and once handled the window follows the
// pointer from where the button went down; the button's release then ends the move.
TEST_F(SkinnedWindowTest, DragBegunWhileTheLoopIsBusyFollowsThePointerFromThePress) {
  RecordingWindow events;
  std::unique_ptr<Window> window;
  events.mouse_hook = [&](const platform::MouseEvent& event) {
    if (event.action == MouseAction::kDown) window->BeginMoveOrResize(kHtCaption);
  };
  window = ShowSkinned(events, {400, 300});
  const XWindowId id = AwaitWindow("launcher");
  ASSERT_NE(id, 0u);
  ASSERT_EQ(AwaitPixel({500, 375}, kRed), kRed);
  ASSERT_TRUE(Session().MovePointer(500, 375));
  ASSERT_TRUE(PumpUntil([&] { return !events.mouse.empty(); }));

  // Nothing is pumped from the press to the last move.
  ASSERT_TRUE(Session().Press(1));
  ASSERT_TRUE(Session().MovePointer(450, 345));
  ASSERT_TRUE(Session().MovePointer(300, 275));
  const XRect followed = {200, 200, kSkinWidth, kSkinHeight};
  EXPECT_TRUE(PumpUntil([&] { return Session().Frame(id) == followed; }))
      << Session().Frame(id)->x << "," << Session().Frame(id)->y;

  ASSERT_TRUE(Session().Release(1));
  ASSERT_TRUE(Session().MovePointer(320, 290));
  PumpFor(300ms);
  EXPECT_EQ(Session().Frame(id), followed) << "the move went on after the button's release";
}

}  // namespace
}  // namespace launcher::testing
