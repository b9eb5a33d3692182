#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/window.h"
#include "platform/window_system.h"
#include "skin/skin_button.h"

namespace launcher {

// The controls the core draws on one window: it owns the buttons, paints them, routes the
// window's mouse events to them (hit test, capture, hover and leave) and tells the owner of
// each click by control ID.
class SkinControls {
 public:
  using ClickHandler = std::function<void(int control_id)>;

  SkinControls(platform::WindowSystem& windows, platform::Window& window, ClickHandler on_click);
  ~SkinControls();
  SkinControls(const SkinControls&) = delete;
  SkinControls& operator=(const SkinControls&) = delete;

  // A later button lies above an earlier one.
  CxSkinButton& AddButton(int control_id, const platform::Rect& rect);
  CxSkinButton* FindButton(int control_id) const;
  // The topmost enabled button under a client point; a disabled one lets the press through.
  CxSkinButton* ButtonAt(platform::Point client) const;

  void Paint(platform::Painter& painter, const platform::Rect& dirty) const;
  // True when the event went to a control (it held the capture or lay under the pointer).
  bool RouteMouse(const platform::MouseEvent& event);
  void OnFocusLost();

  platform::WindowSystem& GetWindowSystem() const { return windows_; }
  platform::Window& GetWindow() const { return window_; }
  void SetCapture(CxSkinButton& button);
  void ReleaseCapture();
  CxSkinButton* GetCapture() const { return capture_; }
  void NotifyClicked(int control_id);

 private:
  void Deliver(CxSkinButton& button, const platform::MouseEvent& event);

  platform::WindowSystem& windows_;
  platform::Window& window_;
  ClickHandler on_click_;
  std::vector<std::unique_ptr<CxSkinButton>> buttons_;
  CxSkinButton* capture_ = nullptr;
  CxSkinButton* under_pointer_ = nullptr;  // the button that gets the next leave
};

}  // namespace launcher
