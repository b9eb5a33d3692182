#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>

#include "platform/window.h"
#include "win32/dpi_scale.h"
#include "win32/gdi_painter.h"

namespace launcher::platform::win32_backend {

// A mouse message as the core hears it.
struct ButtonAction {
  MouseAction action = MouseAction::kMove;
  MouseButton button = MouseButton::kNone;
};

// A top-level window of either kind, borderless, whose client area the core paints.
//
// kSkinned is a pair that behaves as one window: a layered window showing the skin picture
// with its own alpha and the core's painting over it (UpdateLayeredWindow), and above it an
// owned companion at the same place and size that holds the pages and controls and is shaped
// to them. Both report to the same events, in the same client coordinates; the companion
// follows every move of the layered window and goes with it.
//
// Positions and sizes the core gives and hears are logical pixels; the window works in its
// monitor's device pixels (DpiScale).
//
// kPainted is one window whose frame the core draws and hit-tests; the system moves and
// resizes it from the core's hit-test answers.
class Win32Window final : public Window {
 public:
  Win32Window(const WindowSpec& spec, WindowEvents& events);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // False when the system made no window.
  bool valid() const { return main_ != nullptr; }
  HWND hwnd() const { return main_; }
  // kSkinned: the window with the controls; null otherwise.
  HWND companion() const { return companion_; }

  void SetTitle(const std::string& title) override;
  Rect Bounds() const override;
  void SetBounds(const Rect& bounds) override;
  void Show(int show_command) override;
  void Invalidate(const Rect& client) override;
  void InvalidateAll() override;
  void SetSkin(const Bitmap& picture) override;
  void BeginMoveOrResize(int hit_code) override;
  void SetCursor(Cursor cursor) override;
  void SetMouseCapture(bool captured) override;
  void SetTooltip(int tool_id, const Rect& client, const std::string& text) override;
  std::unique_ptr<WebView> CreateWebView(const WebViewSpec& spec, WebViewEvents& events) override;
  // On the window that shows the core's painting, above its web views.
  std::unique_ptr<Control> CreateControl(const ControlSpec& spec, ControlEvents& events) override;
  std::unique_ptr<Panel> CreatePanel(const PanelSpec& spec) override;

  // Offers a key pressed in one of our windows or in a child of one to the core, before the
  // window it was meant for sees it; true when the core took it.
  static bool PreTranslateKey(const MSG& message);

 private:
  // The window of ours that `hwnd` or its top-level ancestor is, if any.
  static Win32Window* FromTopLevel(HWND hwnd);
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool IsOurs(HWND hwnd) const { return hwnd != nullptr && (hwnd == main_ || hwnd == companion_); }
  // The window that holds pages and controls: the companion of a pair.
  HWND ControlHost() const { return companion_ != nullptr ? companion_ : main_; }

  void Paint(HWND hwnd);
  void ReportMouse(HWND hwnd, const ButtonAction& what, WPARAM wparam, LPARAM lparam);
  void ReportNonClientDoubleClick(LPARAM lparam);
  void MouseLeft(HWND hwnd);
  void PositionChanged();
  void PlacePair(const Rect& bounds, UINT flags);
  LRESULT MovingTo(LPARAM lparam);
  bool TakeSystemCommand(HWND hwnd, WPARAM command, LPARAM lparam);
  void ShowCoreStateIn(HMENU menu);
  // Out of the system's maximized state, back to where the window was, and the core maximizes.
  void TakeBackMaximize();
  bool SetCursorFor(int hit_code);
  void ReportFocusLost(HWND gaining);
  void KeepFocusAcrossActivation(WORD state);
  void SchedulePush();
  void PushFrame();
  void PaintOpaqueOver(HDC dc, const PremultipliedDib& frame);
  void ReshapeCompanion();
  template <typename Child>
  Child WithShapeKept(Child child);
  void ChangeDpi(const DpiScale& scale, const RECT& suggested);
  HWND Tooltip();
  TTTOOLINFOW ToolInfo(int tool_id, const Rect& client, wchar_t* text) const;
  void MoveTool(int tool_id, const Rect& client);

  WindowEvents& events_;
  const WindowKind kind_;
  DpiScale scale_;  // of the window's monitor: the core's sizes are logical
  HWND main_ = nullptr;
  HWND companion_ = nullptr;
  HWND tooltip_ = nullptr;
  Bitmap skin_;
  Bitmap device_skin_;  // kSkinned: the skin at the window's scale
  bool frame_pending_ = false;
  Rect reported_;  // the bounds the core last heard of
  HWND leave_tracked_ = nullptr;
  HWND last_input_ = nullptr;  // the one of the pair that saw the last press
  HWND focus_before_deactivation_ = nullptr;
  bool releasing_capture_ = false;
  bool resizing_for_core_ = false;  // the system's size loop the core started runs
  Cursor cursor_ = Cursor::kArrow;
  std::map<int, Rect> tools_;
};

}  // namespace launcher::platform::win32_backend
