#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/painter.h"

namespace launcher {

class SkinControls;

enum class SkinDrawMode : int16_t {
  kCopy = 0,     // the face at its own size from the button's corner, clipped to the button
  kStretch = 1,  // the face stretched over the whole button
};

// The image push button of the skinned windows: a rectangle of its window's client area that
// the core draws and hit tests. Faces are chosen by state (normal, pressed, mouse over; the
// disabled face is the normal one); a face that is missing is filled with the system's
// button-face colour.
class CxSkinButton {
 public:
  // `tool_id` tells its tooltip apart from those of the window's other buttons, which may share
  // its control ID.
  CxSkinButton(SkinControls& owner, int control_id, int tool_id, const platform::Rect& rect);
  CxSkinButton(const CxSkinButton&) = delete;
  CxSkinButton& operator=(const CxSkinButton&) = delete;

  // Replaces every face; an empty bitmap is no face.
  void ApplySkin(Bitmap normal, Bitmap pressed, Bitmap over, SkinDrawMode draw_mode);
  // The tooltip over the whole button; an empty text removes it.
  void SetTipText(const std::string& text);
  platform::Colour SetCaptionColour(platform::Colour colour);
  // Every ";" becomes "&" (the configuration cannot hold an ampersand in a value).
  void SetLinkAddress(const std::string& address);
  const std::string& GetLinkAddress() const { return m_linkAddress; }
  void SetTag(uint8_t tag) { m_tag = tag; }
  uint8_t GetTag() const { return m_tag; }
  void SetEntryIndex(int index) { m_entryIndex = index; }
  int GetEntryIndex() const { return m_entryIndex; }
  void SetWindowText(const std::string& caption);
  const std::string& GetWindowText() const { return caption_; }
  void EnableWindow(bool enabled);
  bool IsWindowEnabled() const { return enabled_; }
  // A hidden button is neither drawn nor hit, and shows no tooltip.
  void ShowWindow(bool visible);
  bool IsWindowVisible() const { return visible_; }
  // To a new place in the client area; its tooltip follows.
  void MoveWindow(const platform::Rect& rect);

  int GetDlgCtrlID() const { return control_id_; }
  const platform::Rect& GetRect() const { return rect_; }
  bool IsHovering() const { return m_hovering; }
  // The pushed look: pressed with the pointer over the button.
  bool IsPushed() const { return pushed_; }

  void DrawItem(platform::Painter& painter) const;

  // Mouse input in client coordinates, routed by the owner (SkinControls).
  void OnMouseMove(platform::Point client);
  void OnLButtonDown(platform::Point client);
  void OnLButtonUp(platform::Point client);
  void OnMouseLeave();
  void OnKillFocus();

 private:
  void DrawFace(platform::Painter& painter, const Bitmap& face) const;
  void DrawCaption(platform::Painter& painter, const platform::Rect& rect,
                   platform::Colour colour) const;
  void SetPushed(bool pushed);
  bool HasCapture() const;
  void ReleaseCapture();
  void OnClicked();
  void Invalidate() const;
  void UpdateTooltip() const;

  SkinControls& owner_;
  const int control_id_;
  const int tool_id_;
  platform::Rect rect_;
  std::string tip_text_;
  std::string m_linkAddress;
  bool m_hovering = false;
  bool m_pressedWithCapture = false;
  bool pushed_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  Bitmap m_imgNormal;  // the disabled face as well
  Bitmap m_imgDown;
  Bitmap m_imgOver;
  platform::Colour m_captionColour;
  std::string caption_;
  uint8_t m_tag = 0;
  SkinDrawMode m_drawMode = SkinDrawMode::kStretch;
  int m_entryIndex = 0;
};

}  // namespace launcher
