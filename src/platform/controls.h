#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/painter.h"

namespace launcher::platform {

// The few toolkit widgets the core lays over a window: the game window's check box and the
// server list panel's texts, list and button.
enum class ControlKind {
  kStatic,      // one line of text
  kComboBox,    // an editable field over a drop-down list kept sorted
  kPushButton,  // a caption, or faces of the skin when it has them
  kCheckBox,    // no caption; a click toggles it
};

// How a text is drawn: always on a transparent text background, over the control's
// background colour.
struct ControlColours {
  Colour text = 0;
  Colour background = 0;
};

struct ControlSpec {
  ControlKind kind = ControlKind::kStatic;
  int id = 0;
  // In the parent's client area. A combo box's rectangle includes its drop-down list; its
  // field takes the toolkit's height at the top.
  Rect bounds;
  std::string text;
  ControlColours colours;
  TextAlign align = TextAlign::kLeft;
  // A static reports clicks on it.
  bool notify = false;
  // A push button's normal, pressed and mouse-over faces, stretched over it; without a normal
  // face the toolkit draws the button.
  std::array<Bitmap, 3> faces;
};

// What a control tells its owner, on the user-interface thread: a push button or a notifying
// static was clicked, a check box toggled, a combo box's selection changed.
class ControlEvents {
 public:
  virtual ~ControlEvents() = default;
  virtual void OnControlCommand(int control_id) = 0;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual void SetBounds(const Rect& client) = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
  // Check boxes.
  virtual void SetChecked(bool checked) = 0;
  virtual bool IsChecked() const = 0;
  // Combo boxes: an item goes where its text sorts in the toolkit's order (bytes on GTK, the
  // system's case-blind comparison on Windows); the answer is its index.
  virtual int AddItem(const std::string& text) = 0;
  // The index of the chosen item, -1 for none.
  virtual int GetSelection() const = 0;
};

struct PanelSpec {
  Rect bounds;  // in the owner window's client area
  Colour background = 0;
  // A frame drawn along the panel's edges, `frame_width` pixels wide; 0 draws none.
  Colour frame = 0;
  int32_t frame_width = 0;
};

// A child area of a window that holds controls, laid over the window's painting and its web
// views. Keys typed in it go to its focused control: none of them hides or closes it.
class Panel {
 public:
  virtual ~Panel() = default;
  virtual void SetBounds(const Rect& client) = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // The control at `spec.bounds` of the panel's own client area, shown.
  virtual std::unique_ptr<Control> CreateControl(const ControlSpec& spec,
                                                 ControlEvents& events) = 0;
};

}  // namespace launcher::platform
