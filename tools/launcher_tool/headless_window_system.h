#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linux/cairo_bitmap.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace launcher::tool {

class HeadlessWindowSystem;

// A top-level window with no display behind it: it keeps what the core tells it (place, title,
// visibility, skin) and paints the core's drawing into a picture on request, as the Linux
// client paints it on the screen.
class HeadlessWindow final : public platform::Window {
 public:
  HeadlessWindow(HeadlessWindowSystem& system, const platform::WindowSpec& spec,
                 platform::WindowEvents& events);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  void SetTitle(const std::string& title) override { title_ = title; }
  platform::Rect Bounds() const override { return bounds_; }
  void SetBounds(const platform::Rect& bounds) override { bounds_ = bounds; }
  void Show(int show_command) override { visible_ = show_command != platform::kSwHide; }
  // Nothing is on a screen: a picture is painted whole when it is asked for.
  void Invalidate(const platform::Rect&) override {}
  void InvalidateAll() override {}
  void SetSkin(const Bitmap& picture) override;
  void BeginMoveOrResize(int) override {}
  void SetCursor(platform::Cursor) override {}
  void SetMouseCapture(bool) override {}
  void SetTooltip(int, const platform::Rect&, const std::string&) override {}
  std::unique_ptr<platform::WebView> CreateWebView(const platform::WebViewSpec& spec,
                                                   platform::WebViewEvents& events) override;
  std::unique_ptr<platform::Control> CreateControl(const platform::ControlSpec& spec,
                                                   platform::ControlEvents& events) override;
  std::unique_ptr<platform::Panel> CreatePanel(const platform::PanelSpec& spec) override;

  const std::string& role() const { return role_; }
  const std::string& title() const { return title_; }
  bool visible() const { return visible_; }
  platform::WindowEvents& events() const { return events_; }

  // A transparent picture of the window's size with the whole client area painted; nothing
  // when that size is empty or beyond what a skin picture may be (a configured minimum size
  // may ask for any).
  platform::linux_backend::CairoSurface Paint() const;
  // Paints `client` of the window again onto a picture of the window's size.
  void Repaint(cairo_surface_t* picture, const platform::Rect& client) const;

 private:
  HeadlessWindowSystem& system_;
  platform::WindowEvents& events_;
  const platform::WindowKind kind_;
  const std::string role_;
  std::string title_;
  platform::Rect bounds_;
  bool visible_ = false;
  platform::linux_backend::CairoSurface skin_;
};

// The tool's own window system for drawing the client's windows without a display: a fixed
// screen and work area, no loop (a modal window runs `while_modal` once instead), no timers,
// hot keys, tray icons or message boxes, and nothing opened in a browser.
class HeadlessWindowSystem final : public platform::WindowSystem {
 public:
  using ModalScene = std::function<void(HeadlessWindow& window)>;

  HeadlessWindowSystem(platform::Size screen, const platform::Rect& work_area);

  // What a modal window's loop does before it ends by itself; EndModal ends it sooner.
  void SetModalScene(ModalScene scene) { while_modal_ = std::move(scene); }
  // The windows that exist now, in the order they were made.
  const std::vector<HeadlessWindow*>& windows() const { return windows_; }
  HeadlessWindow* FindByRole(const std::string& role) const;

  std::unique_ptr<platform::Window> MakeWindow(const platform::WindowSpec& spec,
                                               platform::WindowEvents& events) override;
  int RunModal(platform::Window& window) override;
  void EndModal(platform::Window& window, int result) override;
  // One monitor, with the pointer nowhere.
  std::vector<platform::Monitor> Monitors() const override { return {monitor_}; }
  std::optional<platform::Point> PointerPosition() const override { return std::nullopt; }
  platform::Colour GetSystemColour(platform::SystemColour colour) const override;
  int32_t MaxCharWidth(platform::FontKind font) const override;
  int ShowMessageBox(platform::Window*, const std::string&, const std::string&, unsigned) override {
    return platform::kIdCancel;
  }
  bool OpenInBrowser(const std::string&) override { return false; }
  int StartTimer(unsigned, std::function<void()>) override { return ++timers_; }
  void StopTimer(int) override {}
  std::unique_ptr<platform::HotKey> RegisterHotKey(const platform::Modifiers&, int,
                                                   std::function<void()>) override {
    return nullptr;
  }
  std::unique_ptr<platform::TrayIcon> AddTrayIcon(const std::string&,
                                                  std::function<void()>) override {
    return nullptr;
  }
  // There is no loop to run the work on.
  void PostToUiThread(std::function<void()>) override {}

 private:
  friend class HeadlessWindow;

  const platform::Monitor monitor_;
  ModalScene while_modal_;
  std::vector<HeadlessWindow*> windows_;
  std::optional<int> modal_result_;
  int timers_ = 0;
};

}  // namespace launcher::tool
