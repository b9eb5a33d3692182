#pragma once

#include <cstdint>

#include "platform/window.h"

namespace launcher::platform::linux_backend {

// GDK's input in the core's terms (Win32 numbering).
Modifiers ModifiersFromState(unsigned state);
MouseButton MouseButtonFrom(unsigned button);
// A Win32 virtual-key code for a GDK key value, 0 when Win32 has none.
int VirtualKeyFromKeyval(unsigned keyval);
// The key with the modifiers held while it goes down. A Shift or Ctrl key counts as held
// itself, as Win32's key state reports it during that key's own press.
KeyEvent KeyEventFrom(unsigned keyval, unsigned state);

// Tells a double click from a press the way Win32 does: the second press of the same button
// within the double-click time and distance of the first; the press after a double click
// starts counting again. GDK's own 2BUTTON events come in addition to the press and are not
// used.
class ClickCounter {
 public:
  // The desktop's double-click time and distance.
  ClickCounter();
  ClickCounter(uint32_t time_ms, int distance) : time_ms_(time_ms), distance_(distance) {}

  bool IsDoubleClick(MouseButton button, uint32_t time, Point screen);

 private:
  uint32_t time_ms_;
  int distance_;
  bool pending_ = false;  // the last press may become the first half of a double click
  MouseButton button_ = MouseButton::kNone;
  uint32_t time_ = 0;
  Point point_;
};

}  // namespace launcher::platform::linux_backend
