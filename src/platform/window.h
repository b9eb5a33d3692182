#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/painter.h"
#include "platform/web_view.h"
#include "platform/window_codes.h"

namespace launcher::platform {

enum class MouseAction { kMove, kDown, kUp, kDoubleClick, kLeave };
enum class MouseButton { kNone, kLeft, kRight };

struct Modifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

struct MouseEvent {
  MouseAction action = MouseAction::kMove;
  MouseButton button = MouseButton::kNone;
  Point client;  // in the window's client area
  Point screen;
  Modifiers modifiers;
};

// How the core holds a window, which the window system's own menu shows.
enum class WindowState { kNormal, kMaximized, kFullScreen };

struct KeyEvent {
  int virtual_key = 0;  // Win32 numbering (window_codes.h)
  Modifiers modifiers;
  bool for_web_view = false;  // the focus is in one of the window's web views (its page)
};

// What a window tells the core. Every call arrives on the user-interface thread, from the
// window system's loop.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnPaint(Painter& painter, const Rect& dirty) = 0;
  // The answer for a point in screen coordinates (kHtCaption starts a move, the edges a resize).
  virtual int OnHitTest(Point /*screen*/) { return kHtClient; }
  virtual void OnMouse(const MouseEvent& event) = 0;
  // A key pressed while this window or a child (its web view) has the focus, offered before the
  // child sees it. True swallows the key.
  virtual bool OnKeyDown(const KeyEvent& /*event*/) { return false; }
  // A move in progress proposes `bounds` (screen coordinates); the core may change them.
  virtual void OnMoving(Rect& /*bounds*/) {}
  virtual void OnMoved(const Rect& /*bounds*/) {}
  // A resize by the player proposes `bounds` (screen coordinates); the core may change them.
  virtual void OnSizing(Rect& /*bounds*/) {}
  virtual void OnResized(const Rect& /*bounds*/) {}
  // The window lost the keyboard focus, or the mouse capture it held: a press in progress ends.
  virtual void OnFocusLost() {}
  // A command sent to the window itself, by its ID: no control of the window sends it, another
  // program may.
  virtual void OnCommand(int /*command_id*/) {}
  // The window system asks the window to close (its close box, Alt+F4): the core decides.
  virtual void OnCloseRequested() = 0;
  // The window has come on screen (each time it is shown after being hidden).
  virtual void OnShown() {}
  // The window system asks to maximize the window or to restore it (its menu, its keys, a
  // snap to the screen's top): the core decides what that means, the system never does it.
  virtual void OnMaximizeRequested() {}
  virtual void OnRestoreRequested() {}
  // The state the core holds the window in, which the system does not know of.
  virtual WindowState State() const { return WindowState::kNormal; }
  // The smallest size the window system may give the window by itself; zero: no limit.
  virtual Size MinimumSize() const { return {}; }
};

enum class WindowKind {
  // A borderless window whose shape and translucency are its skin picture (SetSkin).
  kSkinned,
  // A borderless window that the core paints whole, frame and title bar included.
  kPainted,
};

struct WindowSpec {
  WindowKind kind = WindowKind::kPainted;
  std::string role;  // "launcher", "game", "gm-chat"
  std::string title;
  Rect bounds;                    // screen coordinates
  class Window* owner = nullptr;  // an owned window stays above it and has no taskbar entry
};

// A top-level window. Made by WindowSystem::MakeWindow, hidden until shown.
class Window {
 public:
  virtual ~Window() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual Rect Bounds() const = 0;  // screen coordinates
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual void Show(int show_command) = 0;  // kSw* numbers
  virtual void Invalidate(const Rect& client) = 0;
  virtual void InvalidateAll() = 0;
  // The picture of a kSkinned window, drawn with its own alpha; pixels of alpha 0 let the mouse
  // through to whatever lies behind.
  virtual void SetSkin(const Bitmap& picture) = 0;
  // Starts the system's move (kHtCaption) or resize (an edge code) of the window with the
  // mouse button held now; OnMoving is asked along the way.
  virtual void BeginMoveOrResize(int hit_code) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // Mouse events keep coming to this window while captured, wherever the pointer goes.
  virtual void SetMouseCapture(bool captured) = 0;
  // A tooltip over a client rectangle; an empty text removes the tool.
  virtual void SetTooltip(int tool_id, const Rect& client, const std::string& text) = 0;
  virtual std::unique_ptr<WebView> CreateWebView(const WebViewSpec& spec,
                                                 WebViewEvents& events) = 0;
  // A toolkit widget at `spec.bounds` of the client area, above the web views, shown.
  virtual std::unique_ptr<Control> CreateControl(const ControlSpec& spec,
                                                 ControlEvents& events) = 0;
  // A panel above the web views, hidden until shown.
  virtual std::unique_ptr<Panel> CreatePanel(const PanelSpec& spec) = 0;
};

}  // namespace launcher::platform
