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
    : m_owner(owner),
      m_controlId(control_id),
      m_toolId(tool_id),
      m_rect(rect),
      m_captionColour(owner.GetWindowSystem().GetSystemColour(SystemColour::kButtonText)) {}

void CxSkinButton::ApplySkin(Bitmap normal, Bitmap pressed, Bitmap over, SkinDrawMode draw_mode) {
  m_imgNormal = std::move(normal);
  m_imgDown = std::move(pressed);
  m_imgOver = std::move(over);
  m_drawMode = draw_mode;
  Invalidate();
}

void CxSkinButton::SetTipText(const std::string& text) {
  m_tipText = text;
  UpdateTooltip();
}

void CxSkinButton::ShowWindow(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  UpdateTooltip();
  m_owner.GetWindow().Invalidate(m_rect);
}

void CxSkinButton::MoveWindow(const Rect& rect) {
  m_rect = rect;
  UpdateTooltip();
}

void CxSkinButton::UpdateTooltip() const {
  m_owner.GetWindow().SetTooltip(m_toolId, m_rect, m_visible ? m_tipText : std::string());
}

Colour CxSkinButton::SetCaptionColour(Colour colour) {
  Invalidate();
  return std::exchange(m_captionColour, colour);
}

void CxSkinButton::SetLinkAddress(const std::string& address) {
  m_linkAddress = address;
  std::replace(m_linkAddress.begin(), m_linkAddress.end(), ';', '&');
}

void CxSkinButton::SetWindowText(const std::string& caption) {
  m_caption = caption;
  Invalidate();
}

void CxSkinButton::EnableWindow(bool enabled) {
  m_enabled = enabled;
  // A window that is disabled loses the mouse capture: a press in progress ends unclicked.
  if (!enabled) OnKillFocus();
  Invalidate();
}

void CxSkinButton::DrawItem(platform::Painter& painter) const {
  platform::WindowSystem& system = m_owner.GetWindowSystem();
  Rect caption{m_rect.left + 2, m_rect.top, m_rect.right - 2, m_rect.bottom};
  if (!m_enabled) {
    DrawFace(painter, m_imgNormal);
    // Embossed: a highlight line with the grey text one pixel up and left of it.
    DrawCaption(painter, caption, system.GetSystemColour(SystemColour::kButtonHighlight));
    DrawCaption(painter, caption.Offset(-1, -1), system.GetSystemColour(SystemColour::kGrayText));
    return;
  }
  if (m_pushed) {
    DrawFace(painter, m_imgDown);
    caption = caption.Offset(1, 1);
  } else if (m_hovering && !m_imgNormal.empty() && !m_imgOver.empty()) {
    DrawFace(painter, m_imgOver);
  } else {
    DrawFace(painter, m_imgNormal);
  }
  DrawCaption(painter, caption, m_captionColour);
}

void CxSkinButton::DrawFace(platform::Painter& painter, const Bitmap& face) const {
  if (face.empty()) {
    painter.Fill(m_rect, m_owner.GetWindowSystem().GetSystemColour(SystemColour::kButtonFace));
    return;
  }
  if (m_drawMode == SkinDrawMode::kStretch) {
    painter.DrawBitmap(face, Rect{0, 0, face.width, face.height}, m_rect);
    return;
  }
  // Outside a smaller face the button paints nothing: what lies beneath shows.
  const platform::Size size{std::min(m_rect.Width(), face.width),
                            std::min(m_rect.Height(), face.height)};
  painter.DrawBitmap(face, Rect::FromSize({}, size),
                     Rect::FromSize({m_rect.left, m_rect.top}, size));
}

void CxSkinButton::DrawCaption(platform::Painter& painter, const Rect& rect, Colour colour) const {
  if (m_caption.empty()) return;
  painter.DrawString(m_caption, rect, colour, platform::FontKind::kMenu,
                     platform::TextAlign::kCentre);
}

void CxSkinButton::OnMouseMove(Point client) {
  if (m_pressedWithCapture && HasCapture()) {
    // Pressed: the pushed look follows the pointer on and off the button.
    SetPushed(m_rect.Contains(client));
    return;
  }
  if (!m_hovering) {
    m_hovering = true;
    Invalidate();
  }
}

void CxSkinButton::OnLButtonDown(Point) {
  m_hovering = false;
  m_owner.SetCapture(*this);
  SetPushed(true);
  m_pressedWithCapture = true;
}

void CxSkinButton::OnLButtonUp(Point client) {
  m_pressedWithCapture = false;
  if (!HasCapture()) return;
  ReleaseCapture();
  SetPushed(false);
  // Released off the button: no click.
  if (m_rect.Contains(client)) OnClicked();
}

void CxSkinButton::OnMouseLeave() {
  m_hovering = false;
  Invalidate();
}

void CxSkinButton::OnKillFocus() {
  if (HasCapture()) ReleaseCapture();
  m_pressedWithCapture = false;
  SetPushed(false);
}

void CxSkinButton::SetPushed(bool pushed) {
  if (m_pushed == pushed) return;
  m_pushed = pushed;
  Invalidate();
}

bool CxSkinButton::HasCapture() const { return m_owner.GetCapture() == this; }

void CxSkinButton::ReleaseCapture() { m_owner.ReleaseCapture(); }

void CxSkinButton::OnClicked() {
  // Only a web address goes to the player's browser: an empty link, "_blank", a relative
  // address or a file or other scheme would make the system open something else.
  if (IsBrowsableAddress(m_linkAddress)) m_owner.GetWindowSystem().OpenInBrowser(m_linkAddress);
  m_owner.NotifyClicked(m_controlId);
}

void CxSkinButton::Invalidate() const { m_owner.GetWindow().Invalidate(m_rect); }

}  // namespace launcher
