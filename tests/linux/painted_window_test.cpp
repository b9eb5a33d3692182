// A painted window on a real X server with openbox: what the painter puts on the screen, the
// mouse and keys as the core hears of them, what the window manager sees of the window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>

#include "linux/gtk_window_system.h"
#include "ui_test_support.h"

namespace launcher::testing {
namespace {

using platform::Cursor;
using platform::KeyEvent;
using platform::MakeColour;
using platform::MouseAction;
using platform::MouseButton;
using platform::Window;
using platform::WindowKind;

constexpr Rect kBounds = {100, 100, 500, 400};

Point OnScreen(Point client) { return {kBounds.left + client.x, kBounds.top + client.y}; }

// Whether GTK believes the window of that role minimised.
bool GtkSeesMinimised(const std::string& role) {
  bool minimised = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    const char* window_role = gtk_window_get_role(window);
    if (gdk_window != nullptr && window_role != nullptr && role == window_role) {
      minimised = (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_ICONIFIED) != 0;
    }
  }
  g_list_free(windows);
  return minimised;
}

class PaintedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = platform::linux_backend::MakeGtkWindowSystem();
    ASSERT_NE(system_, nullptr);
  }

  // Shows the window and waits until it has been painted and holds the focus.
  void Show(const std::string& title = "Painted", Window* owner = nullptr) {
    window_ = system_->MakeWindow({.kind = WindowKind::kPainted,
                                   .role = owner == nullptr ? "game" : "gm-chat",
                                   .title = title,
                                   .bounds = kBounds,
                                   .owner = owner},
                                  events_);
    window_->Show(platform::kSwShow);
    id_ = AwaitWindow(owner == nullptr ? "game" : "gm-chat");
    ASSERT_NE(id_, 0u);
    ASSERT_TRUE(PumpUntil([&] { return events_.paints > 0; }));
  }

  // Input needs the window where the pointer and the focus are.
  void Focus() {
    ASSERT_TRUE(Session().Focus(id_));
    PumpFor(100ms);
  }

  std::unique_ptr<platform::WindowSystem> system_;
  RecordingWindow events_;
  std::unique_ptr<Window> window_;
  XWindowId id_ = 0;
};

// Quadrants red, green, blue, white.
Bitmap FourColours() {
  Bitmap picture = SolidBitmap(2, 2, 0);
  picture.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  return picture;
}

TEST_F(PaintedWindowTest, PainterFillsBlendsStretchesAndWrites) {
  const Bitmap four = FourColours();
  const Bitmap half_green = SolidBitmap(10, 10, 0x8000FF00);
  events_.paint = [&](platform::Painter& painter, const Rect&) {
    painter.Fill({10, 10, 110, 110}, MakeColour(255, 0, 0));
    painter.DrawBitmap(half_green, {0, 0, 10, 10}, {60, 60, 110, 110});
    painter.DrawBitmap(four, {0, 0, 2, 2}, {200, 10, 280, 90});
    // A source half outside the picture: only its one pixel inside is drawn, where it belongs.
    painter.DrawBitmap(four, {-1, -1, 1, 1}, {300, 10, 340, 50});
    painter.DrawString("Hi", {10, 150, 390, 190}, MakeColour(255, 255, 255),
                       platform::FontKind::kMenu, platform::TextAlign::kCentre);
    painter.DrawString("clipped clipped clipped", {10, 200, 40, 220}, MakeColour(255, 255, 255),
                       platform::FontKind::kBoldGui, platform::TextAlign::kLeft);
  };
  Show();

  EXPECT_EQ(AwaitPixel(OnScreen({20, 20}), kRed), kRed);
  EXPECT_TRUE(Near(AwaitPixel(OnScreen({80, 80}), 0x7F8000), 0x7F8000, 2)) << "half green on red";
  const Screenshot shot = Session().Capture();
  auto at = [&](Point client) { return shot.At(OnScreen(client).x, OnScreen(client).y); };
  EXPECT_EQ(at({205, 15}), kRed);
  EXPECT_EQ(at({275, 15}), kGreen);
  EXPECT_EQ(at({205, 85}), kBlue);
  EXPECT_EQ(at({275, 85}), 0xFFFFFFu);
  EXPECT_EQ(at({330, 40}), kRed);
  EXPECT_EQ(at({310, 20}), 0u);

  auto lit_in = [&](const Rect& client) {
    int lit = 0;
    for (int y = client.top; y < client.bottom; ++y) {
      for (int x = client.left; x < client.right; ++x) lit += at({x, y}) != 0 ? 1 : 0;
    }
    return lit;
  };
  EXPECT_GT(lit_in({150, 150, 250, 190}), 10) << "the centred text";
  EXPECT_EQ(lit_in({10, 150, 150, 190}), 0) << "nothing of it at the left";
  EXPECT_GT(lit_in({10, 200, 40, 220}), 10);
  EXPECT_EQ(lit_in({40, 195, 200, 225}), 0) << "text is clipped to its rectangle";
}

TEST_F(PaintedWindowTest, MouseComesAsWin32GivesIt) {
  std::unique_ptr<Window>* window = &window_;
  events_.mouse_hook = [&](const platform::MouseEvent& event) {
    if (event.action == MouseAction::kDown && event.button == MouseButton::kRight) {
      (*window)->SetMouseCapture(true);
    }
    if (event.action == MouseAction::kUp && event.button == MouseButton::kRight) {
      (*window)->SetMouseCapture(false);
    }
  };
  Show();
  ASSERT_TRUE(Session().MovePointer(OnScreen({50, 60}).x, OnScreen({50, 60}).y));
  ASSERT_TRUE(PumpUntil([&] { return !events_.mouse.empty(); }));
  EXPECT_EQ(events_.mouse.back().action, MouseAction::kMove);
  EXPECT_EQ(events_.mouse.back().client, (Point{50, 60}));
  EXPECT_EQ(events_.mouse.back().screen, OnScreen({50, 60}));

  // A double click: the second press is the double click, as Win32 reports it.
  ASSERT_TRUE(Session().Click(1, 2));
  ASSERT_TRUE(PumpUntil([&] { return events_.Actions(MouseButton::kLeft).size() >= 4; }));
  EXPECT_EQ(events_.Actions(MouseButton::kLeft),
            (std::vector{MouseAction::kDown, MouseAction::kUp, MouseAction::kDoubleClick,
                         MouseAction::kUp}));

  // With Shift held; the press after a double click counts anew.
  events_.mouse.clear();
  ASSERT_TRUE(Session().KeyDown("shift"));
  ASSERT_TRUE(Session().Click(1));
  ASSERT_TRUE(Session().KeyUp("shift"));
  ASSERT_TRUE(PumpUntil([&] { return events_.Actions(MouseButton::kLeft).size() >= 2; }));
  EXPECT_EQ(events_.mouse.front().action, MouseAction::kDown);
  EXPECT_TRUE(events_.mouse.front().modifiers.shift);

  // The right button takes the capture: the pointer is heard outside the window until it lets
  // go; without it, nothing outside is heard, and leaving is told.
  events_.mouse.clear();
  ASSERT_TRUE(Session().Press(3));
  ASSERT_TRUE(PumpUntil([&] { return !events_.mouse.empty(); }));
  ASSERT_TRUE(Session().MovePointer(OnScreen({450, 60}).x, OnScreen({450, 60}).y));
  ASSERT_TRUE(PumpUntil([&] {
    return events_.mouse.back().action == MouseAction::kMove &&
           events_.mouse.back().client == Point{450, 60};
  }));
  ASSERT_TRUE(Session().Release(3));
  ASSERT_TRUE(PumpUntil([&] { return events_.mouse.back().action == MouseAction::kUp; }));
  EXPECT_EQ(events_.mouse.back().client, (Point{450, 60}));
  events_.mouse.clear();
  ASSERT_TRUE(Session().MovePointer(OnScreen({460, 70}).x, OnScreen({460, 70}).y));
  ASSERT_TRUE(Session().MovePointer(OnScreen({100, 100}).x, OnScreen({100, 100}).y));
  // The step outside is heard only when it comes before the X server has ended the capture,
  // and then only as the leave.
  const auto first_move = [&] {
    return std::find_if(
        events_.mouse.begin(), events_.mouse.end(),
        [](const platform::MouseEvent& event) { return event.action != MouseAction::kLeave; });
  };
  ASSERT_TRUE(PumpUntil([&] { return first_move() != events_.mouse.end(); }));
  EXPECT_EQ(first_move()->action, MouseAction::kMove);
  EXPECT_EQ(first_move()->client, (Point{100, 100}));
  ASSERT_TRUE(Session().MovePointer(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return events_.mouse.back().action == MouseAction::kLeave; }));
}

// The pointer pressed at `from`, taken to each of `path` and let go.
void Drag(Point from, const std::vector<Point>& path) {
  ASSERT_TRUE(Session().MovePointer(from.x, from.y));
  ASSERT_TRUE(Session().Press(1));
  PumpFor(200ms);
  for (const Point& to : path) {
    ASSERT_TRUE(Session().MovePointer(to.x, to.y));
    PumpFor(150ms);
  }
  ASSERT_TRUE(Session().Release(1));
}

TEST_F(PaintedWindowTest, CaptionMovesAndEdgeResizesWithoutTheCoreHearingThePress) {
  events_.hit_test = [&](Point screen) {
    const Rect bounds = window_->Bounds();
    if (screen.x >= bounds.right - 10 && screen.y >= bounds.bottom - 10) {
      return platform::kHtBottomRight;
    }
    if (screen.x < bounds.left + 10) return platform::kHtLeft;
    return screen.y < bounds.top + 30 ? platform::kHtCaption : platform::kHtClient;
  };
  // The core's smallest width, kept as Win32's game window keeps it: the right edge moves.
  constexpr int32_t kMinWidth = 350;
  events_.sizing = [](Rect& bounds) {
    if (bounds.Width() < kMinWidth) bounds.right = bounds.left + kMinWidth;
  };
  Show();

  // The caption: our own move, each step offered to the core first.
  Drag(OnScreen({200, 15}), {OnScreen({250, 65}), OnScreen({260, 75})});
  ASSERT_TRUE(PumpUntil([&] { return window_->Bounds() == kBounds.Offset(60, 60); }));
  EXPECT_EQ(events_.proposed_moves.back(), kBounds.Offset(60, 60));
  EXPECT_TRUE(events_.Actions(MouseButton::kLeft).empty()) << "the press was the move's";
  ASSERT_TRUE(PumpUntil([&] { return Session().Frame(id_)->x == kBounds.left + 60; }));

  // The bottom-right corner: our own resize too, each step offered to the core.
  const Rect moved = window_->Bounds();
  Drag({moved.right - 3, moved.bottom - 3},
       {{moved.right + 27, moved.bottom + 17}, {moved.right + 47, moved.bottom + 37}});
  const Rect grown = {moved.left, moved.top, moved.right + 50, moved.bottom + 40};
  ASSERT_TRUE(PumpUntil([&] { return window_->Bounds() == grown; }))
      << window_->Bounds().Width() << "x" << window_->Bounds().Height();
  EXPECT_EQ(events_.proposed_sizes.back(), grown);
  EXPECT_TRUE(events_.Actions(MouseButton::kLeft).empty());

  // The left edge dragged past the smallest width: the window takes the core's answer.
  Drag({grown.left + 3, grown.top + 100},
       {{grown.left + 53, grown.top + 100}, {grown.left + 153, grown.top + 100}});
  const Rect held = {grown.left + 150, grown.top, grown.left + 150 + kMinWidth, grown.bottom};
  ASSERT_TRUE(PumpUntil([&] { return window_->Bounds() == held; }))
      << window_->Bounds().left << "," << window_->Bounds().Width();
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<XRect> frame = Session().Frame(id_);
    return frame && frame->x == held.left && frame->width == kMinWidth;
  }));
}

// As on Win32, a window the size of the screen lies over the panels; any other size stays
// where the window manager keeps ordinary windows.
TEST_F(PaintedWindowTest, BoundsOfTheWholeScreenMakeItFullScreen) {
  Show();
  const auto full_screen = [&] {
    return Session().Property(id_, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") !=
           std::string::npos;
  };
  window_->SetBounds({0, 0, 1024, 768});
  ASSERT_TRUE(PumpUntil([&] {
    return full_screen() && Session().Frame(id_) == XRect{0, 0, 1024, 768};
  }));
  EXPECT_EQ(window_->Bounds(), (Rect{0, 0, 1024, 768}));

  window_->SetBounds(kWorkArea);
  const XRect work_area = {kWorkArea.left, kWorkArea.top, kWorkArea.Width(), kWorkArea.Height()};
  ASSERT_TRUE(PumpUntil([&] { return !full_screen() && Session().Frame(id_) == work_area; }))
      << Session().Frame(id_)->width << "x" << Session().Frame(id_)->height;
  window_->SetBounds({0, 0, 1024, 768});
  ASSERT_TRUE(PumpUntil(full_screen));
  window_->SetBounds(kBounds);
  ASSERT_TRUE(PumpUntil([&] {
    return !full_screen() && Session().Frame(id_) == XRect{kBounds.left, kBounds.top,
                                                           kBounds.Width(), kBounds.Height()};
  }));
}

TEST_F(PaintedWindowTest, KeysReachTheCoreWithWin32Codes) {
  Show();
  Focus();
  ASSERT_TRUE(Session().Keys("a"));
  ASSERT_TRUE(Session().Keys("F5"));
  ASSERT_TRUE(Session().Keys("ctrl+b"));
  ASSERT_TRUE(Session().Keys("Return"));
  ASSERT_TRUE(PumpUntil([&] { return events_.keys.size() >= 5; }));
  std::vector<std::pair<int, bool>> seen;  // code, control held
  for (const KeyEvent& key : events_.keys)
    seen.emplace_back(key.virtual_key, key.modifiers.control);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{
                      {'A', false}, {116, false}, {17, true}, {'B', true}, {13, false}}))
      << "Ctrl counts as held while it goes down itself";
}

TEST_F(PaintedWindowTest, WindowManagerSeesRoleTitleOwnerAndShowStates) {
  Show("游戏");
  EXPECT_EQ(Session().Property(id_, "WM_WINDOW_ROLE"), "game");
  EXPECT_EQ(Session().Property(id_, "_NET_WM_NAME"), "游戏");
  window_->SetTitle("新的标题");
  ASSERT_TRUE(PumpUntil([&] { return Session().Property(id_, "_NET_WM_NAME") == "新的标题"; }));

  RecordingWindow owned_events;
  auto owned = system_->MakeWindow({.kind = WindowKind::kPainted,
                                    .role = "gm-chat",
                                    .title = "GM",
                                    .bounds = {600, 100, 800, 300},
                                    .owner = window_.get()},
                                   owned_events);
  owned->Show(platform::kSwShow);
  const XWindowId owned_id = AwaitWindow("gm-chat");
  ASSERT_NE(owned_id, 0u);
  EXPECT_EQ(Session().Property(owned_id, "WM_TRANSIENT_FOR"), std::to_string(id_));
  ASSERT_TRUE(PumpUntil([&] {
    return Session().Property(owned_id, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR") !=
           std::string::npos;
  }));
  EXPECT_EQ(Session().Property(id_, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);

  // The window manager's close button asks; the window stays until the core decides.
  ASSERT_TRUE(Session().RequestClose(id_));
  ASSERT_TRUE(PumpUntil([&] { return events_.close_requests == 1; }));
  PumpFor(200ms);
  EXPECT_TRUE(Session().IsOnScreen(id_));

  owned.reset();
  window_->Show(platform::kSwMinimize);
  ASSERT_TRUE(PumpUntil([&] { return !Session().IsOnScreen(id_); }));
  EXPECT_NE(Session().Property(id_, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN"),
            std::string::npos);
  window_->Show(platform::kSwRestore);
  // GTK, too, has to have seen the window come back: it maps a window again in the state it
  // last knew, and would show it minimised.
  ASSERT_TRUE(PumpUntil([&] { return Session().IsOnScreen(id_) && !GtkSeesMinimised("game"); }));
  window_->Show(platform::kSwHide);
  ASSERT_TRUE(PumpUntil([&] { return !Session().IsOnScreen(id_); }));
  window_->Show(platform::kSwShow);
  ASSERT_TRUE(PumpUntil([&] { return Session().IsOnScreen(id_); }));
}

// The visible tooltip window's text, empty when none is shown.
std::string ShownTooltip() {
  std::string text;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (!gtk_widget_get_visible(window) ||
        gtk_window_get_type_hint(GTK_WINDOW(window)) != GDK_WINDOW_TYPE_HINT_TOOLTIP) {
      continue;
    }
    std::vector<GtkWidget*> pending = {window};
    while (!pending.empty() && text.empty()) {
      GtkWidget* widget = pending.back();
      pending.pop_back();
      if (GTK_IS_LABEL(widget)) text = gtk_label_get_text(GTK_LABEL(widget));
      if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) {
          pending.push_back(GTK_WIDGET(child->data));
        }
        g_list_free(children);
      }
    }
  }
  g_list_free(windows);
  return text;
}

TEST_F(PaintedWindowTest, TooltipsBelongToTheirRectangles) {
  Show();
  window_->SetTooltip(1, {10, 10, 60, 60}, "论坛");
  window_->SetTooltip(2, {100, 10, 150, 60}, "Home");
  window_->SetTooltip(2, {100, 10, 150, 60}, "");
  window_->SetCursor(Cursor::kHand);
  Focus();

  ASSERT_TRUE(Session().MovePointer(OnScreen({30, 30}).x, OnScreen({30, 30}).y));
  ASSERT_TRUE(Session().MovePointer(OnScreen({31, 31}).x, OnScreen({31, 31}).y));
  ASSERT_TRUE(PumpUntil([] { return ShownTooltip() == "论坛"; }, 5s));

  ASSERT_TRUE(Session().MovePointer(OnScreen({120, 30}).x, OnScreen({120, 30}).y));
  ASSERT_TRUE(Session().MovePointer(OnScreen({121, 31}).x, OnScreen({121, 31}).y));
  ASSERT_TRUE(PumpUntil([] { return ShownTooltip().empty(); }, 5s));
  PumpFor(1500ms);
  EXPECT_EQ(ShownTooltip(), "") << "a removed tool shows nothing";
}

}  // namespace
}  // namespace launcher::testing
