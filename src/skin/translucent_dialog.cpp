/*
 * Opens a window shaped by a picture and holds its moves to the monitors' work areas. Create makes
 * the window, gives it the picture, builds the controls over it and only then lets the subclass
 * fill them through CreateCompanion. Mouse events go to the controls first; a left press they
 * leave starts a window move, whose proposed bounds OnMoving corrects in place.
 */
#include "skin/translucent_dialog.h"

#include <utility>

#include "platform/desktop_monitors.h"

namespace launcher {

using platform::Rect;

namespace {

// An edge moves outward only where another screen touches it exactly. With screens spanning 0 to
// 1920 and 1920 to 3840 side by side, a window on the first gets the second's work area as its
// right limit.
Rect DragArea(const std::vector<platform::Monitor>& monitors, const Rect& bounds) {
  const platform::Monitor mine = platform::MonitorOf(monitors, bounds);
  Rect area = mine.work_area;
  for (const platform::Monitor& other : monitors) {
    const Rect& screen = other.screen;
    // Strict comparisons keep screens that meet only at a corner from counting as neighbours: for
    // rows 0 to 1080 and 1080 to 2160, 1080 < 1080 fails.
    const bool beside = screen.top < mine.screen.bottom && mine.screen.top < screen.bottom;
    const bool stacked = screen.left < mine.screen.right && mine.screen.left < screen.right;
    if (beside && screen.left == mine.screen.right) area.right = other.work_area.right;
    if (beside && screen.right == mine.screen.left) area.left = other.work_area.left;
    if (stacked && screen.top == mine.screen.bottom) area.bottom = other.work_area.bottom;
    if (stacked && screen.bottom == mine.screen.top) area.top = other.work_area.top;
  }
  return area;
}

}  // namespace

Rect CentreInWorkArea(platform::Size size, const Rect& work_area) {
  const platform::Point origin{work_area.left + (work_area.Width() - size.width) / 2,
                               work_area.top + (work_area.Height() - size.height) / 2};
  return Rect::FromSize(origin, size);
}

void KeepInsideWorkArea(Rect& bounds, const Rect& work_area) {
  // Both sizes are taken before an edge moves, since the branches rebuild one edge from the other.
  // In an area from 0 to 1920, a window from 1700 to 2100 becomes 1520 to 1920.
  const int32_t width = bounds.Width();
  const int32_t height = bounds.Height();
  if (bounds.left <= work_area.left) {
    bounds.left = work_area.left;
    bounds.right = bounds.left + width;
  } else if (bounds.right >= work_area.right) {
    bounds.right = work_area.right;
    bounds.left = bounds.right - width;
  }
  if (bounds.top <= work_area.top) {
    bounds.top = work_area.top;
    bounds.bottom = bounds.top + height;
  } else if (bounds.bottom >= work_area.bottom) {
    bounds.bottom = work_area.bottom;
    bounds.top = bounds.bottom - height;
  }
}

void KeepOnTheDesktop(Rect& bounds, const std::vector<platform::Monitor>& monitors) {
  if (!monitors.empty()) KeepInsideWorkArea(bounds, DragArea(monitors, bounds));
}

CTranslucentDialog::CTranslucentDialog(platform::WindowSystem& windows, const Bitmap& background,
                                       std::string role, std::string title)
    : windows_(windows),
      m_pBackground(background),
      role_(std::move(role)),
      title_(std::move(title)) {}

CTranslucentDialog::~CTranslucentDialog() = default;

// A second call returns false but leaves the existing window in place, which is why DoModal tests
// window_ before calling this.
bool CTranslucentDialog::Create() {
  // A picture without pixels would make a window nobody can see or close.
  if (m_pBackground.empty() || window_) return false;
  const Rect bounds = CentreInWorkArea({m_pBackground.width, m_pBackground.height},
                                       platform::PointerMonitor(windows_).work_area);
  window_ = windows_.MakeWindow(
      {.kind = platform::WindowKind::kSkinned, .role = role_, .title = title_, .bounds = bounds},
      *this);
  if (!window_) return false;
  window_->SetSkin(m_pBackground);
  controls_ = std::make_unique<SkinControls>(windows_, *window_,
                                             [this](int control_id) { OnCommand(control_id); });
  // Comes after controls_ is set, because GetControls dereferences it.
  CreateCompanion();
  return true;
}

int CTranslucentDialog::DoModal() {
  if (!window_ && !Create()) return -1;
  return windows_.RunModal(*window_);
}

void CTranslucentDialog::EndDialog(int result) {
  if (window_) windows_.EndModal(*window_, result);
}

// A backend may report events while the window is still being made, before its controls.
void CTranslucentDialog::OnPaint(platform::Painter& painter, const Rect& dirty) {
  if (controls_) controls_->Paint(painter, dirty);
}

void CTranslucentDialog::OnMouse(const platform::MouseEvent& event) {
  // True from RouteMouse ends the event here, so pressing a button never drags the window.
  if (!controls_ || controls_->RouteMouse(event)) return;
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft) {
    window_->BeginMoveOrResize(platform::kHtCaption);
  }
}

void CTranslucentDialog::OnMoving(Rect& bounds) { KeepOnTheDesktop(bounds, windows_.Monitors()); }

void CTranslucentDialog::OnFocusLost() {
  if (controls_) controls_->OnFocusLost();
}

}  // namespace launcher
