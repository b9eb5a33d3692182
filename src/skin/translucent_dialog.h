#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "skin/skin_controls.h"

namespace launcher {

// Where a window of `size` opens: centred in the work area, halves rounded toward zero, so a
// window larger than the work area reaches past its top-left edges by half the excess.
platform::Rect CentreInWorkArea(platform::Size size, const platform::Rect& work_area);

// Keeps a window being dragged inside the work area, its size unchanged. Of each pair of edges
// the left (top) one is tested first and wins: a window wider (taller) than the work area
// stays at the work area's left (top) edge.
void KeepInsideWorkArea(platform::Rect& bounds, const platform::Rect& work_area);

// KeepInsideWorkArea for a desktop of monitors. The area is the work area of the monitor the
// window is on most, widened across each edge that monitor shares with another to that one's
// work area: the window may cross onto a neighbouring monitor, never off the monitors.
void KeepOnTheDesktop(platform::Rect& bounds, const std::vector<platform::Monitor>& monitors);

// A borderless window whose whole look is one picture with per-pixel alpha, with controls the
// core draws on it. It opens centred in a work area at the picture's size (no frame widens
// it), stays on the desktop's work areas while dragged, and a left press that lands on no control
// drags it. It opens on the monitor under the pointer and may be dragged onto any monitor.
class CTranslucentDialog : public platform::WindowEvents {
 public:
  // The picture must outlive the dialog.
  CTranslucentDialog(platform::WindowSystem& windows, const Bitmap& background, std::string role,
                     std::string title);
  ~CTranslucentDialog() override;
  CTranslucentDialog(const CTranslucentDialog&) = delete;
  CTranslucentDialog& operator=(const CTranslucentDialog&) = delete;

  // Makes the window and its controls (CreateCompanion). False, and no window, when the
  // picture is empty or the window system could not make one.
  bool Create();
  // Create when not done yet, then run the window until EndDialog; -1 when there is no window.
  int DoModal();
  // Ends DoModal from the loop, after the current event has returned.
  void EndDialog(int result);

  platform::Window* GetWindow() const { return window_.get(); }
  SkinControls& GetControls() const { return *controls_; }

  void OnPaint(platform::Painter& painter, const platform::Rect& dirty) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnMoving(platform::Rect& bounds) override;
  void OnFocusLost() override;

 protected:
  platform::WindowSystem& GetWindowSystem() const { return windows_; }
  // Makes the window's controls, once, while it is created.
  virtual void CreateCompanion() = 0;
  // A control was clicked, or another program sent a control's command.
  void OnCommand(int control_id) override = 0;

 private:
  platform::WindowSystem& windows_;
  const Bitmap& m_pBackground;
  const std::string role_;
  const std::string title_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<SkinControls> controls_;  // goes before the window
};

}  // namespace launcher
