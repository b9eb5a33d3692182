/*
 * Holds a window's buttons, paints them and decides which one receives a mouse event. During a
 * capture the capturing button gets everything; otherwise it is the topmost button hit, after the
 * one the pointer left has been told. Buttons call back to take or release the capture and to
 * report clicks, which go on to the click handler by control ID.
 */
#include "skin/skin_controls.h"

#include <algorithm>
#include <utility>

namespace launcher {

using platform::MouseAction;
using platform::MouseButton;

SkinControls::SkinControls(platform::WindowSystem& windows, platform::Window& window,
                           ClickHandler on_click)
    : windows_(windows), window_(window), on_click_(std::move(on_click)) {}

SkinControls::~SkinControls() {
  // The window is still used here, so it must outlive this object.
  if (capture_ != nullptr) window_.SetMouseCapture(false);
}

CxSkinButton& SkinControls::AddButton(int control_id, const platform::Rect& rect) {
  // The count so far becomes the ID: the first button gets 0, the next 1.
  const int tool_id = static_cast<int>(buttons_.size());
  // Each button has its own allocation, so the returned reference survives growth of the vector.
  buttons_.push_back(std::make_unique<CxSkinButton>(*this, control_id, tool_id, rect));
  return *buttons_.back();
}

CxSkinButton* SkinControls::FindButton(int control_id) const {
  // Where buttons share a control ID, the one added first is found.
  const auto found = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& button) {
    return button->GetDlgCtrlID() == control_id;
  });
  return found == buttons_.end() ? nullptr : found->get();
}

CxSkinButton* SkinControls::ButtonAt(platform::Point client) const {
  // Searched from the back because Paint draws in order of adding: where buttons overlap, the last
  // one added lies on top.
  const auto found = std::find_if(buttons_.rbegin(), buttons_.rend(), [&](const auto& button) {
    return button->IsWindowVisible() && button->IsWindowEnabled() &&
           button->GetRect().Contains(client);
  });
  return found == buttons_.rend() ? nullptr : found->get();
}

void SkinControls::Paint(platform::Painter& painter, const platform::Rect& dirty) const {
  for (const auto& button : buttons_) {
    const platform::Rect& rect = button->GetRect();
    // Strict comparisons: a button whose right edge is 100 does not touch a dirty area whose left
    // edge is 100.
    const bool touches = rect.left < dirty.right && dirty.left < rect.right &&
                         rect.top < dirty.bottom && dirty.top < rect.bottom;
    if (touches && button->IsWindowVisible()) button->DrawItem(painter);
  }
}

bool SkinControls::RouteMouse(const platform::MouseEvent& event) {
  // Events off the button go to it as well, so it sees the release wherever that happens.
  // under_pointer_ stays as it was until the capture ends.
  if (capture_ != nullptr) {
    Deliver(*capture_, event);
    return true;
  }
  // A leave event hits nothing, so the button last under the pointer gets its OnMouseLeave below.
  CxSkinButton* const hit = event.action == MouseAction::kLeave ? nullptr : ButtonAt(event.client);
  if (hit != under_pointer_) {
    if (under_pointer_ != nullptr) under_pointer_->OnMouseLeave();
    under_pointer_ = hit;
  }
  if (hit == nullptr) return false;
  Deliver(*hit, event);
  return true;
}

void SkinControls::Deliver(CxSkinButton& button, const platform::MouseEvent& event) {
  const bool left = event.button == MouseButton::kLeft;
  switch (event.action) {
    case MouseAction::kMove:
      button.OnMouseMove(event.client);
      break;
    // The second press of a double click is a press: a double click is two clicks.
    case MouseAction::kDown:
    case MouseAction::kDoubleClick:
      if (left) button.OnLButtonDown(event.client);
      break;
    case MouseAction::kUp:
      if (left) button.OnLButtonUp(event.client);
      break;
    // Reached only during a capture, and ignored so that the press lasts until its release or a
    // loss of focus.
    case MouseAction::kLeave:
      break;
  }
}

void SkinControls::OnFocusLost() {
  // The button gives the capture back through ReleaseCapture, which resets capture_.
  if (capture_ != nullptr) capture_->OnKillFocus();
}

void SkinControls::SetCapture(CxSkinButton& button) {
  capture_ = &button;
  window_.SetMouseCapture(true);
}

void SkinControls::ReleaseCapture() {
  if (capture_ == nullptr) return;
  capture_ = nullptr;
  window_.SetMouseCapture(false);
}

void SkinControls::NotifyClicked(int control_id) {
  // The handler may be empty; clicks then go unreported.
  if (on_click_) on_click_(control_id);
}

}  // namespace launcher
