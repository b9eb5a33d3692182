// The Win32 window system on real windows under Wine: the skinned pair, the painted window's
// frame messages, loops, timers, posted work, hot keys, the tray icon and opening links.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "key_combination.h"
#include "platform/desktop_monitors.h"
#include "skin/translucent_dialog.h"
#include "support/temp_dir.h"
#include "win32/desktop_hooks.h"
#include "win32/gdi_painter.h"
#include "win32/square_frame.h"
#include "win32/ui_mailbox.h"
#include "win32/web_browser_host.h"
#include "win32/win32_controls.h"
#include "win32/win32_window.h"
#include "win32/win32_window_system.h"
#include "win32_test_support.h"
#include "window_test_input.h"

namespace launcher::platform::win32_backend {
namespace {

namespace fs = std::filesystem;
using launcher::testing::PlacedIn;
using launcher::testing::PumpUntil;
using launcher::testing::SendPointer;
using launcher::testing::TempDir;

// What the core would do, as far as each test needs: every call recorded, answers chosen by
// the test.
class TestEvents : public WindowEvents {
 public:
  void OnPaint(Painter& painter, const Rect& dirty) override {
    ++paints;
    if (paint) paint(painter, dirty);
  }
  int OnHitTest(Point screen) override {
    hit_points.push_back(screen);
    return hit_test ? hit_test(screen) : kHtClient;
  }
  void OnMouse(const MouseEvent& event) override {
    mouse.push_back(event);
    if (mouse_handler) mouse_handler(event);
  }
  bool OnKeyDown(const KeyEvent& event) override {
    keys.push_back(event);
    return take_keys;
  }
  void OnMoving(Rect& bounds) override {
    if (moving) moving(bounds);
  }
  void OnMoved(const Rect& bounds) override { moves.push_back(bounds); }
  void OnSizing(Rect& bounds) override {
    if (sizing) sizing(bounds);
  }
  void OnCloseRequested() override { ++close_requests; }
  void OnFocusLost() override {
    if (focus_lost) focus_lost();
  }
  void OnMaximizeRequested() override {
    ++maximize_requests;
    if (maximize) maximize();
  }
  void OnRestoreRequested() override { ++restore_requests; }
  Size MinimumSize() const override { return minimum; }
  WindowState State() const override { return state; }

  std::function<void(Painter&, const Rect&)> paint;
  std::function<int(Point)> hit_test;
  std::function<void(const MouseEvent&)> mouse_handler;
  std::function<void(Rect&)> moving;
  std::function<void(Rect&)> sizing;
  std::function<void()> focus_lost;
  std::function<void()> maximize;
  bool take_keys = true;
  Size minimum;
  WindowState state = WindowState::kNormal;
  int paints = 0;
  int close_requests = 0;
  int maximize_requests = 0;
  int restore_requests = 0;
  std::vector<Point> hit_points;
  std::vector<MouseEvent> mouse;
  std::vector<KeyEvent> keys;
  std::vector<Rect> moves;
};

Rect FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

Rect WindowRect(HWND hwnd) {
  RECT rect = {};
  GetWindowRect(hwnd, &rect);
  return FromRect(rect);
}

// A picture of one colour with straight alpha.
Bitmap Picture(int32_t width, int32_t height, uint32_t argb) {
  return {width, height, true,
          std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), argb)};
}

class Win32Windows : public ::testing::Test {
 protected:
  std::unique_ptr<Win32Window> Make(WindowKind kind, const Rect& bounds) {
    std::unique_ptr<Window> window = system_.MakeWindow(
        {.kind = kind, .role = "test", .title = "测试", .bounds = bounds}, events_);
    EXPECT_NE(window, nullptr);
    return std::unique_ptr<Win32Window>(static_cast<Win32Window*>(window.release()));
  }

  Win32WindowSystem system_;
  TestEvents events_;
};

// The region of a window, as the rectangles it is made of.
std::vector<Rect> RegionRects(HWND hwnd) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::vector<Rect> rects;
  if (GetWindowRgn(hwnd, region) != ERROR) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (size > 0 && GetRegionData(region, size, data) == size) {
      const auto* parts = reinterpret_cast<const RECT*>(data->Buffer);
      for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        rects.push_back({parts[i].left, parts[i].top, parts[i].right, parts[i].bottom});
      }
    }
  }
  DeleteObject(region);
  return rects;
}

TEST_F(Win32Windows, SkinnedWindowIsLayeredAtTheSkinsSizeWithACompanionShapedToItsChildren) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 110, 110});
  window->SetSkin(Picture(120, 80, 0x80FF0000));
  window->Show(kSwShow);

  const HWND main = window->hwnd();
  const HWND companion = window->companion();
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(WindowRect(main), (Rect{100, 100, 220, 180}));
  EXPECT_EQ(WindowRect(companion), WindowRect(main));
  EXPECT_NE(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(GetWindow(companion, GW_OWNER), main);
  EXPECT_TRUE(IsWindowVisible(companion));
  EXPECT_EQ(GetWindowLongPtrW(companion, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_LAYERED), 0);

  // No colour key: the companion is its children, shown ones only.
  EXPECT_TRUE(RegionRects(companion).empty());
  const std::unique_ptr<Panel> panel = window->CreatePanel({.bounds = {10, 20, 40, 60}});
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(RegionRects(companion).empty());
  panel->Show(true);
  EXPECT_EQ(RegionRects(companion), (std::vector<Rect>{{10, 20, 40, 60}}));
  panel->SetBounds({50, 5, 70, 15});
  EXPECT_EQ(RegionRects(companion), (std::vector<Rect>{{50, 5, 70, 15}}));
  panel->Show(false);
  EXPECT_TRUE(RegionRects(companion).empty());
}

TEST_F(Win32Windows, CompanionFollowsEveryMoveOfTheLayeredWindow) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  window->Show(kSwShow);

  window->SetBounds({300, 200, 420, 280});
  EXPECT_EQ(WindowRect(window->companion()), (Rect{300, 200, 420, 280}));
  // Moved by anyone but the core: the system's move ends in the same message.
  SetWindowPos(window->hwnd(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(WindowRect(window->companion()), (Rect{50, 60, 170, 140}));
  ASSERT_FALSE(events_.moves.empty());
  EXPECT_EQ(events_.moves.back(), (Rect{50, 60, 170, 140}));
}

TEST_F(Win32Windows, DragOfTheSkinnedWindowIsHeldInsideTheWorkArea) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  events_.moving = [this](Rect& bounds) {
    KeepInsideWorkArea(bounds, system_.Monitors().front().work_area);
  };
  const Rect work = system_.Monitors().front().work_area;
  struct Case {
    const char* name;
    Rect proposed;
    Rect held;
  };
  const Case cases[] = {
      {"inside", {200, 200, 320, 280}, {200, 200, 320, 280}},
      {"past the left",
       {work.left - 30, 200, work.left + 90, 280},
       {work.left, 200, work.left + 120, 280}},
      {"past the top",
       {200, work.top - 5, 320, work.top + 75},
       {200, work.top, 320, work.top + 80}},
      {"past the right",
       {work.right - 100, 200, work.right + 20, 280},
       {work.right - 120, 200, work.right, 280}},
      {"past the bottom",
       {200, work.bottom - 10, 320, work.bottom + 70},
       {200, work.bottom - 80, 320, work.bottom}},
      // The left edge is tested first and wins.
      {"wider than the work area",
       {work.left - 10, 200, work.right + 30, 280},
       {work.left, 200, work.right + 40, 280}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RECT rect = {test.proposed.left, test.proposed.top, test.proposed.right, test.proposed.bottom};
    EXPECT_EQ(SendMessageW(window->hwnd(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect)), TRUE);
    EXPECT_EQ((Rect{rect.left, rect.top, rect.right, rect.bottom}), test.held);
    // Both windows are there, at their own size, before the system's move loop moves the
    // layered one: the companion never trails it on screen.
    const Rect placed = Rect::FromSize({test.held.left, test.held.top}, {120, 80});
    EXPECT_EQ(WindowRect(window->hwnd()), placed);
    EXPECT_EQ(WindowRect(window->companion()), placed);
  }
}

// The core's skinned dialog, without controls: a press anywhere drags it.
class BareDialog final : public CTranslucentDialog {
 public:
  using CTranslucentDialog::CTranslucentDialog;
  void CreateCompanion() override {}
  void OnCommand(int) override {}
  void OnCloseRequested() override {}
};

TEST(Win32SkinnedDrag, DraggedPastTheWorkAreaTheDialogStopsAtItsEdge) {
  Win32WindowSystem system;
  const Bitmap skin = Picture(120, 80, 0xFF00FF00);
  BareDialog dialog(system, skin, "launcher", "drag");
  ASSERT_TRUE(dialog.Create());
  auto& window = static_cast<Win32Window&>(*dialog.GetWindow());
  window.SetBounds({200, 200, 320, 280});
  window.Show(kSwShow);
  const Rect work = system.Monitors().front().work_area;

  std::atomic<bool> done = false;
  std::thread hand([&] {
    Sleep(300);
    SendPointer({250, 230}, 0);
    SendPointer({250, 230}, MOUSEEVENTF_LEFTDOWN);
    for (int x = 230; x >= work.left - 150; x -= 40) SendPointer({x, 240}, 0);
    SendPointer({work.left - 150, 240}, MOUSEEVENTF_LEFTUP);
    done = true;
  });
  PumpUntil([&] { return done.load(); }, 15000);
  hand.join();
  PumpUntil([] { return false; }, 300);

  const Rect bounds = window.Bounds();
  EXPECT_EQ(bounds.left, work.left);
  EXPECT_EQ(bounds.top, 210);
  EXPECT_EQ(bounds.Width(), 120);
  EXPECT_EQ(WindowRect(window.companion()), bounds);
}

// The list is the system's monitors, the primary first, and a maximized painted window takes
// the work area of the monitor it is on, counted from that monitor's corner.
TEST_F(Win32Windows, MonitorsAndPointerAreTheSystemsAndMaximizedFillsTheWorkArea) {
  MONITORINFO primary = {};
  primary.cbSize = sizeof(primary);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
  const std::vector<Monitor> monitors = system_.Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors.front().screen, FromRect(primary.rcMonitor));
  EXPECT_EQ(monitors.front().work_area, FromRect(primary.rcWork));

  ASSERT_TRUE(SetCursorPos(300, 200));
  EXPECT_EQ(system_.PointerPosition(), (Point{300, 200}));

  auto window = Make(WindowKind::kPainted, {100, 100, 500, 400});
  MINMAXINFO limits = {};
  SendMessageW(window->hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  const Rect work = FromRect(primary.rcWork);
  EXPECT_EQ(limits.ptMaxPosition.x, work.left - primary.rcMonitor.left);
  EXPECT_EQ(limits.ptMaxPosition.y, work.top - primary.rcMonitor.top);
  EXPECT_EQ(limits.ptMaxSize.x, work.Width());
  EXPECT_EQ(limits.ptMaxSize.y, work.Height());
}

// Two monitors of 1280 x 800 side by side (LAUNCHER_TEST_MONITORS=2), the left one primary.
using Win32TwoMonitors = Win32Windows;

TEST_F(Win32TwoMonitors, BothMonitorsAreListedAndAWindowIsOnTheOneItMostlyLiesOn) {
  const std::vector<Monitor> monitors = system_.Monitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].screen, (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(monitors[1].screen, (Rect{1280, 0, 2560, 800}));
  for (const Monitor& monitor : monitors) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    const RECT screen = {monitor.screen.left, monitor.screen.top, monitor.screen.right,
                         monitor.screen.bottom};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&screen, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(monitor.work_area, FromRect(info.rcWork));
  }

  ASSERT_TRUE(SetCursorPos(1900, 300));
  EXPECT_EQ(PointerMonitor(system_).screen, monitors[1].screen);
  auto window = Make(WindowKind::kPainted, {1100, 100, 1700, 500});
  EXPECT_EQ(MonitorOf(system_, WindowRect(window->hwnd())).screen, monitors[1].screen);
}

TEST_F(Win32Windows, BothWindowsOfThePairAskToCloseAndGoTogether) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  window->Show(kSwShow);
  const HWND main = window->hwnd();
  const HWND companion = window->companion();

  SendMessageW(companion, WM_CLOSE, 0, 0);
  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(events_.close_requests, 2);
  EXPECT_TRUE(IsWindow(main));  // the core decides
  window.reset();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(companion));
}

// The screen's pixel at a point once it is `expected`, or what it was when the wait ended.
COLORREF ScreenPixelOnceItIs(POINT point, COLORREF expected) {
  HDC screen = GetDC(nullptr);
  COLORREF seen = CLR_INVALID;
  PumpUntil(
      [&] {
        seen = GetPixel(screen, point.x, point.y);
        return seen == expected;
      },
      3000);
  ReleaseDC(nullptr, screen);
  return seen;
}

// A button face's soft edge and its caption are blended with the skin under them, as the
// player sees the skin there: not with a key colour, which left a dark halo.
TEST_F(Win32Windows, SkinnedWindowBlendsTheCoresPaintingWithTheSkin) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00C000));
  events_.paint = [](Painter& painter, const Rect&) {
    const Bitmap edge = Picture(2, 2, 0x80FFFFFF);
    painter.DrawBitmap(edge, {0, 0, 2, 2}, {10, 10, 30, 30});
    painter.Fill({40, 10, 60, 30}, MakeColour(200, 0, 0));
  };
  window->Show(kSwShow);
  EXPECT_EQ(ScreenPixelOnceItIs({120, 120}, RGB(0x80, 0xE0, 0x80)), RGB(0x80, 0xE0, 0x80));
  EXPECT_EQ(ScreenPixelOnceItIs({150, 120}, RGB(200, 0, 0)), RGB(200, 0, 0));
  EXPECT_GT(events_.paints, 0);

  // A change the core asks for is pushed when the loop next looks.
  events_.paint = [](Painter& painter, const Rect&) {
    painter.Fill({40, 10, 60, 30}, MakeColour(0, 0, 200));
  };
  window->Invalidate({40, 10, 60, 30});
  EXPECT_EQ(ScreenPixelOnceItIs({150, 120}, RGB(0, 0, 200)), RGB(0, 0, 200));
}

class NoCommands final : public ControlEvents {
 public:
  void OnControlCommand(int) override {}
};

ControlSpec StaticAt(const Rect& bounds) {
  ControlSpec spec;
  spec.kind = ControlKind::kStatic;
  spec.bounds = bounds;
  spec.text = "区服";
  return spec;
}

LONG FontHeightOf(const std::unique_ptr<Control>& control) {
  const HWND hwnd = static_cast<Win32Control&>(*control).hwnd();
  LOGFONTW face = {};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof(face), &face);
  return face.lfHeight;
}

void TellDpi(HWND hwnd, int dpi, const Rect& suggested) {
  RECT rect = {suggested.left, suggested.top, suggested.right, suggested.bottom};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

// Moved onto a monitor of twice the DPI, the window takes the rectangle the system suggests;
// the core's painting, its hit tests, the controls (a panel's too) and their fonts are twice
// the size, the core still speaks in the same logical pixels.
TEST_F(Win32Windows, PaintedWindowFollowsANewDpiWithItsPaintingHitTestsAndControls) {
  auto window = Make(WindowKind::kPainted, {100, 100, 400, 300});
  events_.paint = [](Painter& painter, const Rect&) {
    painter.Fill({10, 10, 30, 30}, MakeColour(200, 0, 0));
  };
  NoCommands commands;
  const auto control = window->CreateControl(StaticAt({40, 40, 140, 60}), commands);
  const auto panel = window->CreatePanel({.bounds = {150, 40, 250, 100}});
  ASSERT_TRUE(control && panel);
  const auto in_panel = panel->CreateControl(StaticAt({5, 5, 45, 25}), commands);
  ASSERT_NE(in_panel, nullptr);
  panel->Show(true);
  window->Show(kSwShow);
  const LONG font_height = FontHeightOf(control);
  EXPECT_EQ(FontHeightOf(in_panel), font_height);

  const Rect suggested = {50, 60, 650, 460};
  TellDpi(window->hwnd(), 192, suggested);
  const HWND hwnd = window->hwnd();
  EXPECT_EQ(WindowRect(hwnd), suggested);
  EXPECT_EQ(window->Bounds(), (Rect{25, 30, 325, 230}));
  SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(100, 80));
  ASSERT_FALSE(events_.hit_points.empty());
  EXPECT_EQ(events_.hit_points.back(), (Point{50, 40}));
  const HWND panel_hwnd = static_cast<Win32Panel&>(*panel).hwnd();
  EXPECT_EQ(PlacedIn(static_cast<Win32Control&>(*control).hwnd(), hwnd), (Rect{80, 80, 280, 120}));
  EXPECT_EQ(PlacedIn(panel_hwnd, hwnd), (Rect{300, 80, 500, 200}));
  EXPECT_EQ(PlacedIn(static_cast<Win32Control&>(*in_panel).hwnd(), panel_hwnd),
            (Rect{10, 10, 90, 50}));
  EXPECT_EQ(FontHeightOf(control), 2 * font_height);
  EXPECT_EQ(FontHeightOf(in_panel), 2 * font_height);
  // The core's 10..30 square: 20..60 of the window's device pixels.
  EXPECT_EQ(ScreenPixelOnceItIs({50 + 58, 60 + 58}, RGB(200, 0, 0)), RGB(200, 0, 0));
  EXPECT_EQ(ScreenPixelOnceItIs({50 + 62, 60 + 62}, RGB(0, 0, 0)), RGB(0, 0, 0));
}

// The pair at a new DPI: both windows at the suggested place and at the skin's size for that
// DPI, the skin enlarged to it, the companion shaped to its children's new places.
TEST_F(Win32Windows, SkinnedPairFollowsANewDpiWithItsSkinAndShape) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 300, 200});
  window->SetSkin(Picture(200, 100, 0xFF102030));
  NoCommands commands;
  const auto control = window->CreateControl(StaticAt({20, 20, 120, 40}), commands);
  ASSERT_NE(control, nullptr);
  window->Show(kSwShow);
  const LONG font_height = FontHeightOf(control);

  TellDpi(window->hwnd(), 192, {60, 70, 500, 300});
  const Rect doubled = {60, 70, 460, 270};
  EXPECT_EQ(WindowRect(window->hwnd()), doubled);
  EXPECT_EQ(WindowRect(window->companion()), doubled);
  EXPECT_EQ(RegionRects(window->companion()), (std::vector<Rect>{{40, 40, 240, 80}}));
  EXPECT_EQ(FontHeightOf(control), 2 * font_height);
  // The skin reaches the pair's far corner.
  EXPECT_EQ(ScreenPixelOnceItIs({458, 268}, RGB(0x10, 0x20, 0x30)), RGB(0x10, 0x20, 0x30));
}

// Whatever colour a page or control shows, it is on screen and takes the mouse.
TEST_F(Win32Windows, NoPixelOfTheCompanionsChildrenIsAHole) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00C000));
  window->Show(kSwShow);
  for (const Colour colour : {MakeColour(1, 2, 3), MakeColour(0, 0, 0)}) {
    const std::unique_ptr<Panel> panel =
        window->CreatePanel({.bounds = {20, 20, 60, 60}, .background = colour});
    ASSERT_NE(panel, nullptr);
    panel->Show(true);
    const HWND panel_hwnd = GetWindow(window->companion(), GW_CHILD);
    EXPECT_EQ(ScreenPixelOnceItIs({140, 140}, colour), colour);
    EXPECT_EQ(WindowFromPoint({140, 140}), panel_hwnd);
  }
}

// The pointer going from one window of the pair onto the other has not left the window.
TEST_F(Win32Windows, MouseLeavesThePairOnlyWhenItIsOverNeither) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  window->Show(kSwShow);
  struct Case {
    const char* name;
    POINT pointer;
    bool leave;
  };
  const Case cases[] = {{"over the pair", {150, 150}, false}, {"elsewhere", {600, 500}, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(SetCursorPos(test.pointer.x, test.pointer.y));
    events_.mouse.clear();
    SendMessageW(window->hwnd(), WM_MOUSELEAVE, 0, 0);
    const bool left = !events_.mouse.empty() && events_.mouse[0].action == MouseAction::kLeave;
    EXPECT_EQ(left, test.leave);
  }
}

// What the screen shows: the core's painting where it painted, elsewhere the skin.
TEST_F(Win32Windows, SkinShowsThroughTheCompanionWhereTheCoreDidNotPaint) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00C000));
  events_.paint = [](Painter& painter, const Rect&) {
    painter.Fill({10, 10, 30, 30}, MakeColour(200, 0, 0));
  };
  window->Show(kSwShow);
  HDC screen = GetDC(nullptr);
  COLORREF painted = 0;
  COLORREF skin = 0;
  PumpUntil(
      [&] {
        painted = GetPixel(screen, 120, 120);
        skin = GetPixel(screen, 160, 150);
        return painted == RGB(200, 0, 0) && skin == RGB(0, 0xC0, 0);
      },
      3000);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(painted, RGB(200, 0, 0));
  EXPECT_EQ(skin, RGB(0, 0xC0, 0));
}

TEST_F(Win32Windows, PaintedWindowAnswersHitTestsFromTheCore) {
  auto window = Make(WindowKind::kPainted, {100, 100, 500, 400});
  events_.hit_test = [](Point screen) {
    if (screen.y < 130) return kHtCaption;
    if (screen.x >= 495) return kHtRight;
    if (screen.y >= 395) return kHtBottom;
    return kHtClient;
  };
  window->Show(kSwShow);
  struct Case {
    Point screen;
    LRESULT answer;
  };
  const Case cases[] = {{{300, 110}, HTCAPTION},
                        {{497, 300}, HTRIGHT},
                        {{300, 398}, HTBOTTOM},
                        {{300, 300}, HTCLIENT}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.screen.x * 1000 + test.screen.y);
    events_.hit_points.clear();
    EXPECT_EQ(
        SendMessageW(window->hwnd(), WM_NCHITTEST, 0, MAKELPARAM(test.screen.x, test.screen.y)),
        test.answer);
    ASSERT_EQ(events_.hit_points.size(), 1u);
    EXPECT_EQ(events_.hit_points[0], test.screen);
  }
  // No frame: the client area is the whole window.
  RECT client = {};
  GetClientRect(window->hwnd(), &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
}

TEST_F(Win32Windows, PaintedWindowSizingIsLimitedByTheCore) {
  auto window = Make(WindowKind::kPainted, {100, 100, 500, 400});
  events_.sizing = [](Rect& bounds) {
    if (bounds.Width() < 300) bounds.right = bounds.left + 300;
    if (bounds.Height() < 200) bounds.bottom = bounds.top + 200;
  };
  RECT rect = {100, 100, 250, 150};
  EXPECT_EQ(
      SendMessageW(window->hwnd(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&rect)),
      TRUE);
  EXPECT_EQ((Rect{rect.left, rect.top, rect.right, rect.bottom}), (Rect{100, 100, 400, 300}));
}

TEST_F(Win32Windows, PaintedWindowComposesPicturesWithTheirAlpha) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  const Bitmap picture = {2, 1, true, {0xFFFF0000, 0x8000FF00}};  // red; green at half
  events_.paint = [&picture](Painter& painter, const Rect&) {
    painter.Fill({0, 0, 200, 100}, MakeColour(0, 0, 255));
    painter.DrawBitmap(picture, {0, 0, 2, 1}, {10, 10, 30, 20});  // stretched
  };
  window->Show(kSwShow);
  UpdateWindow(window->hwnd());
  HDC dc = GetDC(window->hwnd());
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 12, 15), RGB(255, 0, 0));
  const COLORREF half = GetPixel(dc, 25, 15);
  EXPECT_NEAR(GetGValue(half), 128, 2);
  EXPECT_NEAR(GetBValue(half), 127, 2);
  EXPECT_EQ(GetRValue(half), 0);
  ReleaseDC(window->hwnd(), dc);
}

TEST_F(Win32Windows, ModalLoopEndsAfterTheCallbackThatEndedIt) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  bool callback_returned = false;
  bool loop_ran_after = true;
  events_.mouse_handler = [&](const MouseEvent& event) {
    if (event.action != MouseAction::kDown) return;
    system_.EndModal(*window, 7);
    loop_ran_after = false;
    callback_returned = true;
  };
  PostMessageW(window->hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(window->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  EXPECT_EQ(system_.RunModal(*window), 7);
  EXPECT_TRUE(callback_returned);
  EXPECT_FALSE(loop_ran_after);
  ASSERT_EQ(events_.keys.size(), 1u);
  EXPECT_EQ(events_.keys[0].virtual_key, kVkEscape);
  EXPECT_FALSE(events_.keys[0].for_web_view);
  ASSERT_FALSE(events_.mouse.empty());
  EXPECT_EQ(events_.mouse.back().client, (Point{5, 6}));
  EXPECT_EQ(events_.mouse.back().screen, (Point{105, 106}));
}

TEST_F(Win32Windows, KeysOfAChildAreOfferedToTheCoreFirst) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                     window->hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  PostMessageW(child, WM_KEYDOWN, VK_F5, 0);
  system_.StartTimer(100, [&] { system_.EndModal(*window, 0); });
  system_.RunModal(*window);
  ASSERT_EQ(events_.keys.size(), 1u);
  EXPECT_EQ(events_.keys[0].virtual_key, VK_F5);
  EXPECT_TRUE(events_.keys[0].for_web_view);
}

// The loop ends once the core has been asked to close, or after five seconds.
int RunUntilCloseRequested(Win32WindowSystem& system, Window& window, const TestEvents& events) {
  system.StartTimer(20, [&] {
    if (events.close_requests > 0) system.EndModal(window, 0);
  });
  system.StartTimer(5000, [&] { system.EndModal(window, 1); });
  return system.RunModal(window);
}

TEST_F(Win32Windows, SystemKeysKeepTheirSystemMeaningOnlyKeyDownsReachTheCore) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  window->Show(kSwShow);
  constexpr LPARAM kAltDown = LPARAM{KF_ALTDOWN} << 16;
  PostMessageW(window->hwnd(), WM_SYSKEYDOWN, VK_F10, 0);
  PostMessageW(window->hwnd(), WM_KEYDOWN, VK_F4, 0);
  PostMessageW(window->hwnd(), WM_SYSKEYDOWN, VK_F4, kAltDown);
  EXPECT_EQ(RunUntilCloseRequested(system_, *window, events_), 0);
  // Alt+F4 asked the core to close, through the system's close; F10 was never the core's.
  EXPECT_EQ(events_.close_requests, 1);
  ASSERT_EQ(events_.keys.size(), 1u);
  EXPECT_EQ(events_.keys[0].virtual_key, VK_F4);
}

// Maximize and restore are the core's, however the system is asked: its menu and keys
// (WM_SYSCOMMAND) or a maximize it makes itself (a snap to the screen's top, ShowWindow), which
// the window leaves again before the core is asked. Back from the taskbar stays the system's.
TEST_F(Win32Windows, TheSystemsMaximizeAndRestoreAreTheCores) {
  const Rect normal = {100, 100, 500, 400};
  const Rect cores_maximized = {20, 10, 620, 450};
  auto window = Make(WindowKind::kPainted, normal);
  window->Show(kSwShow);
  const HWND hwnd = window->hwnd();
  events_.maximize = [&] { window->SetBounds(cores_maximized); };

  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(events_.maximize_requests, 1);
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(WindowRect(hwnd), cores_maximized);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(events_.restore_requests, 1);

  window->SetBounds(normal);
  events_.moves.clear();
  ShowWindow(hwnd, SW_MAXIMIZE);
  PumpUntil([&] { return events_.maximize_requests == 2; }, 3000);
  EXPECT_EQ(events_.maximize_requests, 2);
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(WindowRect(hwnd), cores_maximized);
  // The core heard of its own bounds only, never of the system's maximized ones.
  for (const Rect& moved : events_.moves) EXPECT_EQ(moved, cores_maximized);

  ShowWindow(hwnd, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(hwnd));
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(events_.restore_requests, 1);
  EXPECT_EQ(WindowRect(hwnd), cores_maximized);
}

// A snap sizes the window by program, never below the core's minimum; the size loop the core
// starts leaves the limit to the core's own answer to WM_SIZING.
TEST_F(Win32Windows, TheSystemSizesThePaintedWindowNoSmallerThanTheCoresMinimum) {
  auto window = Make(WindowKind::kPainted, {100, 100, 500, 400});
  events_.minimum = {300, 200};
  MINMAXINFO limits = {};
  SendMessageW(window->hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 300);
  EXPECT_EQ(limits.ptMinTrackSize.y, 200);
  SetWindowPos(window->hwnd(), nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(WindowRect(window->hwnd()), (Rect{100, 100, 400, 300}));
}

// A lone Alt would put the window into the menu mode of its system menu, which takes the next
// key from the page; Alt+Space still opens that menu. A timer, which runs inside a menu's loop
// too, looks for the mode and ends it.
TEST_F(Win32Windows, ALoneAltLeavesTheNextKeyToTheWindow) {
  constexpr LPARAM kAltDown = LPARAM{KF_ALTDOWN} << 16;
  struct Case {
    const char* name;
    std::function<void(HWND)> press;
    bool menu_mode;
  };
  const Case cases[] = {
      {"lone Alt",
       [](HWND hwnd) {
         PostMessageW(hwnd, WM_SYSKEYDOWN, VK_MENU, kAltDown);
         PostMessageW(hwnd, WM_SYSKEYUP, VK_MENU, 0);
       },
       false},
      {"Alt+Space", [](HWND hwnd) { PostMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' '); }, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
    window->Show(kSwShow);
    events_.keys.clear();
    test.press(window->hwnd());
    PostMessageW(window->hwnd(), WM_KEYDOWN, VK_F5, 0);
    bool menu_mode = false;
    const int watch = system_.StartTimer(50, [&] {
      GUITHREADINFO info = {};
      info.cbSize = sizeof(info);
      if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0) {
        menu_mode = true;
        EndMenu();
      }
    });
    const int end = system_.StartTimer(600, [&] { system_.EndModal(*window, 0); });
    system_.RunModal(*window);
    system_.StopTimer(watch);
    system_.StopTimer(end);
    EXPECT_EQ(menu_mode, test.menu_mode);
    const bool heard = !events_.keys.empty() && events_.keys[0].virtual_key == VK_F5;
    EXPECT_EQ(heard, !test.menu_mode);
  }
}

// Which of the system menu's items can be chosen.
struct MenuItems {
  bool restore, move, size, minimize, maximize;
  friend bool operator==(const MenuItems&, const MenuItems&) = default;
};

MenuItems ItemsOf(HMENU menu) {
  const auto enabled = [menu](UINT command) {
    return (GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  };
  return {enabled(SC_RESTORE), enabled(SC_MOVE), enabled(SC_SIZE), enabled(SC_MINIMIZE),
          enabled(SC_MAXIMIZE)};
}

// The system knows the window only as a normal one: its menu offers what the core's state
// allows, as for a window the system itself maximized, whichever of the two messages the
// system sends before showing it. (This Wine sets the items again from the window's style
// after both, so the open menu is not read here.)
TEST_F(Win32Windows, TheSystemMenuFollowsTheCoresState) {
  struct Case {
    const char* name;
    WindowKind kind;
    WindowState state;
    MenuItems items;
  };
  const Case cases[] = {
      {"normal", WindowKind::kPainted, WindowState::kNormal, {false, true, true, true, true}},
      {"maximized",
       WindowKind::kPainted,
       WindowState::kMaximized,
       {true, false, false, true, false}},
      {"full screen",
       WindowKind::kPainted,
       WindowState::kFullScreen,
       {false, false, false, true, false}},
      // Neither sizeable nor maximizable.
      {"skinned", WindowKind::kSkinned, WindowState::kNormal, {false, true, false, true, false}},
  };
  const MenuItems all_enabled = {true, true, true, true, true};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto window = Make(test.kind, {100, 100, 300, 200});
    window->Show(kSwShow);
    events_.state = test.state;
    const HWND hwnd = window->hwnd();
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    ASSERT_NE(menu, nullptr);
    const auto enable_all = [menu] {
      for (const UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | MF_ENABLED);
      }
    };
    enable_all();
    SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ(ItemsOf(menu), test.items);
    enable_all();
    SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    EXPECT_EQ(ItemsOf(menu), test.items);
    // Another popup than the system menu is left as it is.
    enable_all();
    SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    EXPECT_EQ(ItemsOf(menu), all_enabled);
  }
}

// What DwmSetWindowAttribute was asked, answered as by a system that knows neither attribute.
struct AttributeCall {
  HWND hwnd;
  DWORD attribute;
  DWORD value;
  friend bool operator==(const AttributeCall&, const AttributeCall&) = default;
};
std::vector<AttributeCall> attribute_calls;

HRESULT WINAPI RefuseAttribute(HWND hwnd, DWORD attribute, LPCVOID value, DWORD size) {
  DWORD copied = 0;
  if (size == sizeof(copied)) std::memcpy(&copied, value, size);
  attribute_calls.push_back({hwnd, attribute, copied});
  return E_INVALIDARG;
}

// Windows 11 would round the corners of a window whose frame the core paints to its edges,
// and draw a border over it. Where the system has no such attributes, the window stays as is.
TEST_F(Win32Windows, PaintedWindowsAskForSquareCornersAndNoBorder) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  attribute_calls.clear();
  KeepSquareFrame(window->hwnd(), &RefuseAttribute);
  const HWND hwnd = window->hwnd();
  // DWMWA_WINDOW_CORNER_PREFERENCE: DWMWCP_DONOTROUND; DWMWA_BORDER_COLOR: DWMWA_COLOR_NONE.
  EXPECT_EQ(attribute_calls, (std::vector<AttributeCall>{{hwnd, 33, 1}, {hwnd, 34, 0xFFFFFFFE}}));
  EXPECT_TRUE(IsWindow(hwnd));
  // This system's dwmapi is found at run time, as Windows' is.
  EXPECT_NE(SystemSetWindowAttribute(), nullptr);
}

// A page that asks nothing of its owner.
class QuietPage final : public WebViewEvents {
 public:
  bool OnBeforeNavigate(const std::string&, bool) override { return false; }
  void OnDocumentComplete(const std::string&, bool) override {}
};

HWND ViewWindow(const std::unique_ptr<WebView>& view) {
  return static_cast<WebBrowserHost*>(view.get())->window();
}

TEST_F(Win32Windows, WebViewIsPlacedInTheWindowThatShowsTheCoresControls) {
  struct Case {
    WindowKind kind;
    bool on_companion;
  };
  for (const Case& kase : {Case{WindowKind::kSkinned, true}, Case{WindowKind::kPainted, false}}) {
    auto window = Make(kase.kind, {100, 100, 400, 300});
    window->Show(kSwShow);
    QuietPage page;
    const std::unique_ptr<WebView> view =
        window->CreateWebView({.bounds = {10, 20, 110, 80}}, page);
    ASSERT_NE(view, nullptr);
    const HWND control = ViewWindow(view);
    const HWND expected_parent = kase.on_companion ? window->companion() : window->hwnd();
    EXPECT_EQ(GetParent(control), expected_parent);
    EXPECT_NE(GetWindowLongPtrW(control, GWL_STYLE) & WS_CLIPSIBLINGS, 0);
    RECT placed = {};
    GetWindowRect(control, &placed);
    MapWindowPoints(nullptr, expected_parent, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ((Rect{placed.left, placed.top, placed.right, placed.bottom}),
              (Rect{10, 20, 110, 80}));
  }
}

// Seen by the page's window: a key the loop neither kept for the core nor let the control
// take. The control of this Wine has no document, so it takes none.
struct PageKeys {
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) seen.push_back(static_cast<int>(wparam));
    return CallWindowProcW(original, hwnd, message, wparam, lparam);
  }
  static inline WNDPROC original = nullptr;
  static inline std::vector<int> seen;
};

TEST_F(Win32Windows, KeysInAPageGoToTheCoreFirstThenOnToThePage) {
  auto window = Make(WindowKind::kPainted, {100, 100, 400, 300});
  window->Show(kSwShow);
  QuietPage page;
  const std::unique_ptr<WebView> view = window->CreateWebView({.bounds = {0, 0, 200, 100}}, page);
  ASSERT_NE(view, nullptr);
  const HWND control = ViewWindow(view);
  PageKeys::original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageKeys::Procedure)));
  events_.take_keys = false;
  // Backspace and Alt+Left, history keys for the control, are still the page's own keys.
  for (const WPARAM key : {WPARAM{VK_TAB}, WPARAM{VK_F5}, WPARAM{'A'}, WPARAM{VK_BACK}}) {
    PostMessageW(control, WM_KEYDOWN, key, 0);
  }
  PostMessageW(control, WM_SYSKEYDOWN, VK_LEFT, LPARAM{KF_ALTDOWN} << 16);
  system_.StartTimer(200, [&] { system_.EndModal(*window, 0); });
  system_.RunModal(*window);
  SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageKeys::original));

  ASSERT_EQ(events_.keys.size(), 4u);
  for (const KeyEvent& key : events_.keys) EXPECT_TRUE(key.for_web_view);
  EXPECT_EQ(events_.keys[1].virtual_key, VK_F5);
  EXPECT_EQ(PageKeys::seen, (std::vector<int>{VK_TAB, VK_F5, 'A', VK_BACK, VK_LEFT}));
}

// After the player has been in another window and comes back (Alt+Tab), typing goes on into
// the page without a click.
TEST_F(Win32Windows, TheFocusInsideComesBackWhenTheWindowIsActivatedAgain) {
  auto window = Make(WindowKind::kPainted, {100, 100, 400, 300});
  window->Show(kSwShow);
  QuietPage page;
  const std::unique_ptr<WebView> view = window->CreateWebView({.bounds = {0, 0, 200, 100}}, page);
  ASSERT_NE(view, nullptr);
  view->Focus();
  const HWND inner = GetFocus();
  ASSERT_TRUE(IsChild(window->hwnd(), inner));
  auto other = Make(WindowKind::kPainted, {500, 100, 700, 300});
  other->Show(kSwShow);
  SetActiveWindow(other->hwnd());
  ASSERT_EQ(GetActiveWindow(), other->hwnd());
  ASSERT_FALSE(IsChild(window->hwnd(), GetFocus()));
  SetActiveWindow(window->hwnd());
  EXPECT_EQ(GetFocus(), inner);
}

// The GM chat button's width is counted in the font a window's fresh device context holds, not
// in a font chosen into it.
TEST_F(Win32Windows, MaxCharWidthOfTheDeviceDefaultIsThatOfAFreshWindowContext) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  HDC dc = GetDC(window->hwnd());
  ASSERT_NE(dc, nullptr);
  TEXTMETRICW fresh = {};
  ASSERT_TRUE(GetTextMetricsW(dc, &fresh));
  ReleaseDC(window->hwnd(), dc);
  EXPECT_EQ(system_.MaxCharWidth(FontKind::kDeviceDefault), fresh.tmMaxCharWidth);
  EXPECT_GT(system_.MaxCharWidth(FontKind::kMenu), 0);
}

// The tooltip control of the window that shows the controls.
HWND TooltipOf(HWND owner) {
  for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip != nullptr;
       tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
    if (GetWindow(tip, GW_OWNER) == owner) return tip;
  }
  return nullptr;
}

std::wstring ToolText(HWND tooltip, HWND owner, UINT_PTR id) {
  wchar_t text[80] = {};
  TTTOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = owner;
  tool.uId = id;
  tool.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return text;
}

TEST_F(Win32Windows, TooltipsAreToolsOfOneTooltipControl) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  window->SetTooltip(3, {10, 10, 40, 30}, "论坛");
  window->SetTooltip(4, {50, 10, 80, 30}, "home");
  const HWND tooltip = TooltipOf(window->companion());
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // Tools of the layered window, which the core's painting is on and which takes the mouse there.
  EXPECT_EQ(ToolText(tooltip, window->hwnd(), 3), L"论坛");

  window->SetTooltip(3, {10, 10, 40, 30}, "forum");
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(ToolText(tooltip, window->hwnd(), 3), L"forum");

  window->SetTooltip(3, {}, "");
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(Win32Windows, CursorFollowsTheHitCodeAndTheCoresChoice) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  window->Show(kSwShow);
  window->SetCursor(Cursor::kHand);
  struct Case {
    int hit;
    const wchar_t* cursor;
  };
  // Every edge and corner of the frame, then the caption and the core's own choice inside.
  const Case cases[] = {{kHtLeft, IDC_SIZEWE},       {kHtRight, IDC_SIZEWE},
                        {kHtTop, IDC_SIZENS},        {kHtBottom, IDC_SIZENS},
                        {kHtTopLeft, IDC_SIZENWSE},  {kHtBottomRight, IDC_SIZENWSE},
                        {kHtTopRight, IDC_SIZENESW}, {kHtBottomLeft, IDC_SIZENESW},
                        {kHtCaption, IDC_ARROW},     {kHtClient, IDC_HAND}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.hit);
    EXPECT_EQ(SendMessageW(window->hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window->hwnd()),
                           MAKELPARAM(test.hit, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, test.cursor));
  }
}

TEST_F(Win32Windows, CaptureGoesToTheWindowPressedAndItsLossIsTold) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  window->Show(kSwShow);
  int focus_lost = 0;
  events_.mouse_handler = [&](const MouseEvent& event) {
    if (event.action == MouseAction::kDown) window->SetMouseCapture(true);
  };
  SendMessageW(window->companion(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(GetCapture(), window->companion());
  window->SetMouseCapture(false);
  EXPECT_EQ(GetCapture(), nullptr);

  SendMessageW(window->companion(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  events_.focus_lost = [&] { ++focus_lost; };
  SetCapture(other);
  EXPECT_EQ(focus_lost, 1);
  ReleaseCapture();
  DestroyWindow(other);
}

TEST(Win32PremultipliedDib, HoldsThePictureWithItsAlphaMultipliedIn) {
  struct Case {
    const char* name;
    Size size;
    bool has_alpha;
    std::vector<uint32_t> straight;
    Rect source;
    std::vector<uint32_t> premultiplied;
  };
  const std::vector<Case> cases = {
      {"straight alpha",
       {3, 1},
       true,
       {0x80FF4020, 0x00FFFFFF, 0xFF123456},
       {0, 0, 3, 1},
       {0x80802010, 0x00000000, 0xFF123456}},
      {"no alpha: opaque",
       {2, 1},
       false,
       {0x00FF0000, 0x12345678},
       {0, 0, 2, 1},
       {0xFFFF0000, 0xFF345678}},
      {"source clamped to the picture",
       {2, 2},
       true,
       {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004},
       {1, -1, 5, 2},
       {0xFF000002, 0xFF000004}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Bitmap picture;
    picture.width = test.size.width;
    picture.height = test.size.height;
    picture.has_alpha = test.has_alpha;
    picture.pixels = test.straight;
    const PremultipliedDib dib(picture, test.source);
    ASSERT_FALSE(dib.empty());
    DIBSECTION section = {};
    ASSERT_EQ(GetObjectW(dib.bitmap(), sizeof(section), &section),
              static_cast<int>(sizeof(section)));
    const auto* bits = static_cast<const uint32_t*>(section.dsBm.bmBits);
    const std::vector<uint32_t> pixels(bits, bits + static_cast<size_t>(dib.size().width) *
                                                        static_cast<size_t>(dib.size().height));
    EXPECT_EQ(pixels, test.premultiplied);
  }
  EXPECT_TRUE(PremultipliedDib(Bitmap{2, 2, true, {1, 2, 3, 4}}, {3, 3, 5, 5}).empty());
  EXPECT_TRUE(PremultipliedDib(Bitmap{2, 2, true, {1, 2}}, {0, 0, 2, 2}).empty());  // short
}

TEST_F(Win32Windows, MessageBoxIsOwnedByThePairAndKeepsBothFromInput) {
  auto window = Make(WindowKind::kSkinned, {100, 100, 220, 180});
  window->SetSkin(Picture(120, 80, 0xFF00FF00));
  window->Show(kSwShow);
  HWND owner = nullptr;
  bool companion_enabled = true;
  std::thread answer([&] {
    HWND box = nullptr;
    launcher::testing::WaitFor([&] { return (box = FindWindowW(L"#32770", L"确认")) != nullptr; },
                               std::chrono::seconds(10));
    if (box == nullptr) return;
    owner = GetWindow(box, GW_OWNER);
    companion_enabled = IsWindowEnabled(window->companion()) != FALSE;
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(system_.ShowMessageBox(window.get(), "退出？", "确认", MB_OKCANCEL | MB_DEFBUTTON2),
            IDCANCEL);
  answer.join();
  EXPECT_EQ(owner, window->hwnd());
  EXPECT_FALSE(companion_enabled);
  EXPECT_TRUE(IsWindowEnabled(window->companion()));
  EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
}

TEST_F(Win32Windows, TimersTickUntilStopped) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  int ticks = 0;
  int timer = 0;
  timer = system_.StartTimer(10, [&] {
    if (++ticks == 3) {
      system_.StopTimer(timer);
      system_.StartTimer(200, [&] { system_.EndModal(*window, 0); });
    }
  });
  ASSERT_NE(timer, 0);
  system_.RunModal(*window);
  EXPECT_EQ(ticks, 3);
}

TEST_F(Win32Windows, PostedWorkRunsOnTheUserInterfaceThread) {
  auto window = Make(WindowKind::kPainted, {100, 100, 300, 200});
  DWORD ran_on = 0;
  std::thread poster([&] {
    system_.PostToUiThread([&] {
      ran_on = GetCurrentThreadId();
      system_.EndModal(*window, 0);
    });
  });
  system_.RunModal(*window);
  poster.join();
  EXPECT_EQ(ran_on, GetCurrentThreadId());
}

// A thread that outlives the window system still posts through the mailbox it reached.
TEST(Win32WindowSystemLifetime, WorkPostedAfterTheLastLoopIsDropped) {
  std::make_unique<Win32WindowSystem>().reset();
  auto ran = std::make_shared<bool>(false);
  std::thread([ran] { UiMailbox::Instance().Post([ran] { *ran = true; }); }).join();
  Win32WindowSystem next;
  PumpUntil([] { return false; }, 300);
  EXPECT_FALSE(*ran);
  EXPECT_EQ(ran.use_count(), 1);  // dropped, not kept
}

TEST_F(Win32Windows, HotKeyRunsOnItsMessageAndIsHeldUntilGone) {
  int pressed = 0;
  const Modifiers modifiers = {.control = true, .alt = true};
  auto hot_key = system_.RegisterHotKey(modifiers, VK_F11, [&] { ++pressed; });
  ASSERT_NE(hot_key, nullptr);
  EXPECT_EQ(system_.RegisterHotKey(modifiers, VK_F11, [] {}), nullptr);  // taken

  const HWND hwnd = static_cast<Win32HotKey*>(hot_key.get())->hwnd();
  PostMessageW(hwnd, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_F11));
  PumpUntil([&] { return pressed > 0; });
  EXPECT_EQ(pressed, 1);

  // Pressed on the keyboard, whichever window has the focus.
  EXPECT_TRUE(launcher::testing::PressKeyCombination({VK_CONTROL, VK_MENU, VK_F11}));
  PumpUntil([&] { return pressed > 1; });
  EXPECT_EQ(pressed, 2);

  hot_key.reset();
  EXPECT_NE(system_.RegisterHotKey(modifiers, VK_F11, [] {}), nullptr);
}

TEST_F(Win32Windows, TrayIconIsAddedAnsweredReaddedAndRemoved) {
  int clicks = 0;
  auto icon = system_.AddTrayIcon("游戏 tip", [&] { ++clicks; });
  ASSERT_NE(icon, nullptr);
  auto* tray = static_cast<Win32TrayIcon*>(icon.get());
  const HWND hwnd = tray->hwnd();
  NOTIFYICONDATAW probe = {};
  probe.cbSize = sizeof(probe);
  probe.hWnd = hwnd;
  probe.uID = Win32TrayIcon::kIconId;
  EXPECT_TRUE(tray->added());
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));
  // The notification area's size, not the large icon shrunk.
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(tray->icon(), &info));
  BITMAP mask = {};
  GetObjectW(info.hbmMask, sizeof(mask), &mask);
  EXPECT_EQ(mask.bmWidth, GetSystemMetrics(SM_CXSMICON));
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);

  for (const UINT mouse : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_MOUSEMOVE,
                           WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    SendMessageW(hwnd, Win32TrayIcon::kCallbackMessage, Win32TrayIcon::kIconId, mouse);
  }
  EXPECT_EQ(clicks, 3);

  // A restarted shell has forgotten it, and says so.
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &probe));
  SendMessageW(hwnd, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));

  icon.reset();
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &probe));
}

TEST(Win32WebAddress, OnlyAbsoluteHttpAndHttpsAddressesAreWebAddresses) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"http://example.com/", true},
      {"HTTPS://example.com:8443/a?b=1&c", true},
      {"https://127.0.0.1/", true},
      {"_blank", false},
      {"", false},
      {"page.html", false},
      {"/forum/index.html", false},
      {"file:///C:/windows/_blank.bat", false},
      {"C:\\windows\\notepad.exe", false},
      {"javascript:alert(1)", false},
      {"mailto:player@example.com", false},
      {"ftp://example.com/", false},
      {"http://", false},
      {"http:\xff\xfe", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(IsWebAddress(test.address), test.web) << test.address;
  }
}

TEST_F(Win32Windows, OpenInBrowserNeverStartsAPlantedProgram) {
  TempDir folder;
  const fs::path marker = folder.path() / "ran.txt";
  for (const char* name : {"_blank.bat", "_blank.cmd", "page.bat"}) {
    std::ofstream(folder.path() / name) << "echo ran > \"" << marker.string() << "\"\r\n";
  }
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.path().wstring().c_str()));
  const std::string planted = "file:///" + (folder.path() / "_blank.bat").generic_string();
  for (const std::string& address :
       {std::string("_blank"), std::string("page.bat"), std::string("_blank.bat"), planted}) {
    EXPECT_FALSE(system_.OpenInBrowser(address)) << address;
  }
  Sleep(1000);
  SetCurrentDirectoryW(previous);
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace launcher::platform::win32_backend
