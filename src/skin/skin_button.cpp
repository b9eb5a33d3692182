/*
 * Keeps the state of one skinned button, draws it and turns mouse input into clicks. The owner
 * routes events in; handlers change flags and invalidate the rectangle, and DrawItem later picks
 * the face and caption from those flags. A press takes the capture, moves during it switch the
 * pushed look, and a release inside the rectangle ends in OnClicked. The owner holds the capture,
 * so HasCapture asks there instead of relying on the button's own flag.
 */
#include "skin/skin_button.h"

#include <algorithm>
#include <utility>

#include "browser/web_address.h"
#include "skin/skin_controls.h"

namespace launcher {

using platform::Colour;
using platform::Point;
using platform::Rect;
using platform::SystemColour;

CxSkinButton::CxSkinButton(SkinControls& owner, int control_id, int tool_id, const Rect& rect)
    : owner_(owner),
      control_id_(control_id),
      tool_id_(tool_id),
      rect_(rect),
      m_captionColour(owner.GetWindowSystem().GetSystemColour(SystemColour::kButtonText)) {}

void CxSkinButton::ApplySkin(Bitmap normal, Bitmap pressed, Bitmap over, SkinDrawMode draw_mode) {
  m_imgNormal = std::move(normal);
  m_imgDown = std::move(pressed);
  m_imgOver = std::move(over);
  m_drawMode = draw_mode;
  Invalidate();
}

void CxSkinButton::SetTipText(const std::string& text) {
  tip_text_ = text;
  UpdateTooltip();
}

void CxSkinButton::ShowWindow(bool visible) {
  // An unchanged state needs neither a tooltip update nor a repaint.
  if (visible_ == visible) return;
  visible_ = visible;
  UpdateTooltip();
  owner_.GetWindow().Invalidate(rect_);
}

// Only the tooltip is moved along; this asks for no repaint of the old or the new place.
void CxSkinButton::MoveWindow(const Rect& rect) {
  rect_ = rect;
  UpdateTooltip();
}

void CxSkinButton::UpdateTooltip() const {
  // Hiding passes an empty text but leaves tip_text_ alone, so showing the button again brings the
  // tooltip back.
  owner_.GetWindow().SetTooltip(tool_id_, rect_, visible_ ? tip_text_ : std::string());
}

Colour CxSkinButton::SetCaptionColour(Colour colour) {
  Invalidate();
  // Hands back the former colour, so a caller can restore it later.
  return std::exchange(m_captionColour, colour);
}

void CxSkinButton::SetLinkAddress(const std::string& address) {
  m_linkAddress = address;
  std::replace(m_linkAddress.begin(), m_linkAddress.end(), ';', '&');
}

void CxSkinButton::SetWindowText(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void CxSkinButton::EnableWindow(bool enabled) {
  enabled_ = enabled;
  // A window that is disabled loses the mouse capture: a press in progress ends unclicked.
  if (!enabled) OnKillFocus();
  Invalidate();
}

void CxSkinButton::DrawItem(platform::Painter& painter) const {
  platform::WindowSystem& system = owner_.GetWindowSystem();
  Rect caption{rect_.left + 2, rect_.top, rect_.right - 2, rect_.bottom};
  if (!enabled_) {
    DrawFace(painter, m_imgNormal);
    // Embossed: a highlight line with the grey text one pixel up and left of it.
    DrawCaption(painter, caption, system.GetSystemColour(SystemColour::kButtonHighlight));
    DrawCaption(painter, caption.Offset(-1, -1), system.GetSystemColour(SystemColour::kGrayText));
    return;
  }
  // The pushed look wins over hovering, and a disabled button has returned before either is
  // considered.
  if (pushed_) {
    DrawFace(painter, m_imgDown);
    // Shifted one pixel right and down, so the caption seems to sink with the button.
    caption = caption.Offset(1, 1);
  } else if (m_hovering && !m_imgNormal.empty() && !m_imgOver.empty()) {
    // The over face needs a normal face beside it; if either is missing, hovering looks the same
    // as resting.
    DrawFace(painter, m_imgOver);
  } else {
    DrawFace(painter, m_imgNormal);
  }
  DrawCaption(painter, caption, m_captionColour);
}

void CxSkinButton::DrawFace(platform::Painter& painter, const Bitmap& face) const {
  if (face.empty()) {
    painter.Fill(rect_, owner_.GetWindowSystem().GetSystemColour(SystemColour::kButtonFace));
    return;
  }
  if (m_drawMode == SkinDrawMode::kStretch) {
    painter.DrawBitmap(face, Rect{0, 0, face.width, face.height}, rect_);
    return;
  }
  // Outside a smaller face the button paints nothing: what lies beneath shows.
  const platform::Size size{std::min(rect_.Width(), face.width),
                            std::min(rect_.Height(), face.height)};
  // Source and target have the same size, so nothing is scaled: a 100x30 face on an 80x40 button
  // shows its left 80 columns and all 30 rows.
  painter.DrawBitmap(face, Rect::FromSize({}, size), Rect::FromSize({rect_.left, rect_.top}, size));
}

void CxSkinButton::DrawCaption(platform::Painter& painter, const Rect& rect, Colour colour) const {
  if (caption_.empty()) return;
  painter.DrawString(caption_, rect, colour, platform::FontKind::kMenu,
                     platform::TextAlign::kCentre);
}

void CxSkinButton::OnMouseMove(Point client) {
  // Both are checked because the owner's capture can end while the flag is still set; the move
  // then counts as plain hovering.
  if (m_pressedWithCapture && HasCapture()) {
    // Pressed: the pushed look follows the pointer on and off the button.
    SetPushed(rect_.Contains(client));
    return;
  }
  if (!m_hovering) {
    m_hovering = true;
    Invalidate();
  }
}

void CxSkinButton::OnLButtonDown(Point) {
  // With hovering cleared, the first move after the release sets it again and repaints the button.
  m_hovering = false;
  owner_.SetCapture(*this);
  SetPushed(true);
  m_pressedWithCapture = true;
}

void CxSkinButton::OnLButtonUp(Point client) {
  m_pressedWithCapture = false;
  // Without the capture there is no press to finish, for example after OnKillFocus ended it, so
  // this release is no click.
  if (!HasCapture()) return;
  // Capture and pushed look are settled before OnClicked, so the click handler finds the button at
  // rest.
  ReleaseCapture();
  SetPushed(false);
  // Released off the button: no click.
  if (rect_.Contains(client)) OnClicked();
}

void CxSkinButton::OnMouseLeave() {
  m_hovering = false;
  Invalidate();
}

void CxSkinButton::OnKillFocus() {
  // EnableWindow(false) comes here too, perhaps with no press in progress; the steps then change
  // nothing on screen.
  if (HasCapture()) ReleaseCapture();
  m_pressedWithCapture = false;
  SetPushed(false);
}

void CxSkinButton::SetPushed(bool pushed) {
  // Moves during a press call this again and again; only crossing the button's edge causes a
  // repaint.
  if (pushed_ == pushed) return;
  pushed_ = pushed;
  Invalidate();
}

bool CxSkinButton::HasCapture() const { return owner_.GetCapture() == this; }

void CxSkinButton::ReleaseCapture() { owner_.ReleaseCapture(); }

void CxSkinButton::OnClicked() {
  // Only a web address goes to the player's browser: an empty link, "_blank", a relative
  // address or a file or other scheme would make the system open something else.
  if (IsBrowsableAddress(m_linkAddress)) owner_.GetWindowSystem().OpenInBrowser(m_linkAddress);
  // The owner hears of the click whether or not a browser was opened.
  owner_.NotifyClicked(control_id_);
}

void CxSkinButton::Invalidate() const { owner_.GetWindow().Invalidate(rect_); }

}  // namespace launcher
