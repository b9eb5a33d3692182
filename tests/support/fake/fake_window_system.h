#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"
#include "platform/window_system.h"
#include "support/fake/fake_controls.h"
#include "support/fake/fake_web_view.h"

namespace launcher::platform::fake {

class FakeWindowSystem;

// The events of a window that a test needs only as the owner of something else.
class IgnoredWindowEvents final : public WindowEvents {
 public:
  void OnPaint(Painter&, const Rect&) override {}
  void OnMouse(const MouseEvent&) override {}
  void OnCloseRequested() override {}
};

// A window that records what the core asks of it. The test plays the window system's part by
// calling events() directly.
class FakeWindow : public Window {
 public:
  struct Tooltip {
    Rect rect;
    std::string text;
  };

  FakeWindow(FakeWindowSystem& system, const WindowSpec& spec, WindowEvents& events);
  ~FakeWindow() override;

  void SetTitle(const std::string& title) override { title_ = title; }
  Rect Bounds() const override { return bounds_; }
  // Like GTK, the window tells the core of the change afterwards, from the loop (RunPosted),
  // even when the core made it.
  void SetBounds(const Rect& bounds) override;
  // A show command that shows tells the core at once that the window is on screen.
  void Show(int show_command) override;
  void Invalidate(const Rect& client) override { invalidations_.push_back(client); }
  void InvalidateAll() override { ++invalidate_all_count_; }
  void SetSkin(const Bitmap& picture) override { skin_ = &picture; }
  void BeginMoveOrResize(int hit_code) override { move_or_resize_codes_.push_back(hit_code); }
  void SetCursor(Cursor cursor) override { cursor_ = cursor; }
  void SetMouseCapture(bool captured) override { captured_ = captured; }
  void SetTooltip(int tool_id, const Rect& client, const std::string& text) override;
  std::unique_ptr<WebView> CreateWebView(const WebViewSpec& spec, WebViewEvents& events) override;
  std::unique_ptr<Control> CreateControl(const ControlSpec& spec, ControlEvents& events) override;
  std::unique_ptr<Panel> CreatePanel(const PanelSpec& spec) override;

  // Mouse input at a point of the window, routed as GTK and Win32 route it: a press the core's
  // hit test places outside the client area begins the system's move or resize and never
  // reaches the core; moves and releases there do not reach it either, a double click does.
  void Mouse(MouseAction action, MouseButton button, Point client);

  WindowEvents& events() const { return events_; }
  const WindowSpec& spec() const { return spec_; }
  const std::string& title() const { return title_; }
  const std::vector<int>& shows() const { return shows_; }
  const std::vector<Rect>& invalidations() const { return invalidations_; }
  void clear_invalidations() { invalidations_.clear(); }
  int invalidate_all_count() const { return invalidate_all_count_; }
  const Bitmap* skin() const { return skin_; }
  const std::vector<int>& move_or_resize_codes() const { return move_or_resize_codes_; }
  Cursor cursor() const { return cursor_; }
  bool captured() const { return captured_; }
  const std::map<int, Tooltip>& tooltips() const { return tooltips_; }
  // The live web views, in the order made.
  const std::vector<FakeWebView*>& web_views() const { return web_views_; }
  // The whole log of each web view destroyed so far, in the order they went.
  const std::vector<std::vector<std::string>>& destroyed_web_view_logs() const {
    return destroyed_web_view_logs_;
  }
  void set_web_views_fail(bool fail) { web_views_fail_ = fail; }
  // The live controls laid straight on the window, by ID, and the live panels in the order made.
  FakeControl* control(int id) const;
  const std::vector<FakePanel*>& panels() const { return panels_; }

 private:
  friend class FakeWebView;
  friend class FakeWindowSystem;
  // Whether the core hears of a move or a release at the point.
  bool DeliversPointer(Point client, int hit) const;
  // OnMoved and OnResized for what changed since the core was last told.
  void ReportBounds();

  FakeWindowSystem& system_;
  WindowSpec spec_;
  WindowEvents& events_;
  std::string title_;
  Rect bounds_;
  Rect reported_bounds_;
  bool bounds_pending_ = false;
  std::vector<int> shows_;
  std::vector<Rect> invalidations_;
  int invalidate_all_count_ = 0;
  const Bitmap* skin_ = nullptr;
  std::vector<int> move_or_resize_codes_;
  Cursor cursor_ = Cursor::kArrow;
  bool captured_ = false;
  bool pointer_inside_ = false;
  std::map<int, Tooltip> tooltips_;
  std::vector<FakeWebView*> web_views_;
  std::vector<std::vector<std::string>> destroyed_web_view_logs_;
  bool web_views_fail_ = false;
  std::map<int, FakeControl*> controls_;
  std::vector<FakePanel*> panels_;
};

// An in-memory window system. RunModal shows the window, lets the test play the player
// (the modal script), runs the posted work and returns EndModal's result. Work posted from any
// thread waits until RunPosted or a modal run.
class FakeWindowSystem : public WindowSystem {
 public:
  struct MessageBoxCall {
    Window* owner = nullptr;
    std::string text;
    std::string caption;
    unsigned flags = 0;
  };
  struct EndModalCall {
    Window* window = nullptr;
    int result = 0;
  };
  struct Timer {
    unsigned interval_ms = 0;
    std::function<void()> tick;
  };

  // The colours GetSystemColour answers, distinct from each other and from any skin.
  static Colour SystemColourOf(SystemColour colour);

  std::unique_ptr<Window> MakeWindow(const WindowSpec& spec, WindowEvents& events) override;
  int RunModal(Window& window) override;
  void EndModal(Window& window, int result) override;
  std::vector<Monitor> Monitors() const override { return monitors_; }
  std::optional<Point> PointerPosition() const override { return pointer_; }
  Colour GetSystemColour(SystemColour colour) const override { return SystemColourOf(colour); }
  // A different width for each font, so that a test sees which one was measured.
  static constexpr int32_t kDeviceDefaultMaxCharWidth = 13;
  static constexpr int32_t kMenuMaxCharWidth = 11;
  static constexpr int32_t kBoldGuiMaxCharWidth = 15;
  int32_t MaxCharWidth(FontKind font) const override;
  int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                     unsigned flags) override;
  bool OpenInBrowser(const std::string& address) override;
  std::unique_ptr<HotKey> RegisterHotKey(const Modifiers& modifiers, int virtual_key,
                                         std::function<void()> pressed) override;
  std::unique_ptr<TrayIcon> AddTrayIcon(const std::string& tip,
                                        std::function<void()> clicked) override;
  int StartTimer(unsigned interval_ms, std::function<void()> tick) override;
  void StopTimer(int timer_id) override;
  void PostToUiThread(std::function<void()> work) override;

  // The primary monitor's work area and size (it lies at the desktop's origin).
  void set_work_area(const Rect& work_area) { monitors_.front().work_area = work_area; }
  void set_screen_size(Size size) { monitors_.front().screen = Rect::FromSize({0, 0}, size); }
  // The whole desktop, the primary monitor first.
  void set_monitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
  void set_pointer(std::optional<Point> pointer) { pointer_ = pointer; }
  void set_windows_fail(bool fail) { windows_fail_ = fail; }
  // Another program holds the hot key; the desktop has no notification area.
  void set_hot_key_taken(bool taken) { hot_key_taken_ = taken; }
  void set_without_tray(bool without) { without_tray_ = without; }
  // Whether the windows made from now on fail to make web views.
  void set_web_views_fail(bool fail) { web_views_fail_ = fail; }
  // What RunModal does between showing the window and returning.
  void set_modal_script(std::function<void(FakeWindow&)> script) { modal_script_ = script; }
  // Answers of the next message boxes, in order; then kIdOk.
  void QueueMessageBoxAnswer(int answer) { answers_.push_back(answer); }

  // Tells the windows' changed bounds, then runs the work posted so far on the calling thread;
  // returns how much work ran.
  size_t RunPosted();
  size_t posted_count() const;
  void FireTimer(int timer_id);
  // The desktop's side of the live hot key and tray icon (nothing happens without one).
  void PressHotKey();
  void ClickTrayIcon();
  bool HasHotKey() const { return hot_key_ != nullptr; }
  bool HasTrayIcon() const { return tray_ != nullptr; }
  const std::string& tray_tip() const { return tray_tip_; }
  int hot_key_virtual_key() const { return hot_key_virtual_key_; }
  const Modifiers& hot_key_modifiers() const { return hot_key_modifiers_; }

  // The live windows, in the order made.
  const std::vector<FakeWindow*>& windows() const { return windows_; }
  FakeWindow* window(const std::string& role) const;
  const std::vector<WindowSpec>& made_windows() const { return made_windows_; }
  const std::vector<MessageBoxCall>& message_boxes() const { return message_boxes_; }
  const std::vector<std::string>& opened_addresses() const { return opened_addresses_; }
  const std::vector<EndModalCall>& end_modal_calls() const { return end_modal_calls_; }
  const std::map<int, Timer>& timers() const { return timers_; }

 private:
  friend class FakeWindow;

  std::vector<Monitor> monitors_{{.screen = {0, 0, 1280, 1024}, .work_area = {0, 0, 1280, 984}}};
  std::optional<Point> pointer_;
  bool windows_fail_ = false;
  bool hot_key_taken_ = false;
  bool without_tray_ = false;
  class Hook;
  Hook* hot_key_ = nullptr;
  Hook* tray_ = nullptr;
  std::function<void()> hot_key_pressed_;
  std::function<void()> tray_clicked_;
  std::string tray_tip_;
  int hot_key_virtual_key_ = 0;
  Modifiers hot_key_modifiers_;
  bool web_views_fail_ = false;
  std::function<void(FakeWindow&)> modal_script_;
  std::vector<int> answers_;
  std::vector<FakeWindow*> windows_;
  std::vector<WindowSpec> made_windows_;
  std::vector<MessageBoxCall> message_boxes_;
  std::vector<std::string> opened_addresses_;
  std::vector<EndModalCall> end_modal_calls_;
  std::map<int, Timer> timers_;
  int next_timer_id_ = 1;
  mutable std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace launcher::platform::fake
