/*
 * Translates GDK key values, modifier bits and button numbers into the launcher's own events, and
 * tells double clicks from single presses. A key value is looked up first in the contiguous ranges
 * and then in the table of single keys; KeyEventFrom joins the result with the modifiers. These
 * translations keep no state. ClickCounter does remember the last press, so it has to be given the
 * presses in the order they happen.
 */
#include "linux/gdk_input.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace launcher::platform::linux_backend {

namespace {

struct KeyRange {
  unsigned first;
  unsigned last;
  int virtual_key;  // of `first`
};

// Contiguous runs on both sides.
constexpr KeyRange kKeyRanges[] = {
    {GDK_KEY_a, GDK_KEY_z, 'A'},    {GDK_KEY_A, GDK_KEY_Z, 'A'},      {GDK_KEY_0, GDK_KEY_9, '0'},
    {GDK_KEY_F1, GDK_KEY_F24, 112}, {GDK_KEY_KP_0, GDK_KEY_KP_9, 96},
};

struct KeyPair {
  unsigned keyval;
  int virtual_key;
};

// Several key values may share a code: left and right Shift both give 16, and both Enter keys 13.
constexpr KeyPair kKeys[] = {
    {GDK_KEY_BackSpace, 8},   {GDK_KEY_Tab, 9},           {GDK_KEY_ISO_Left_Tab, 9},
    {GDK_KEY_Return, 13},     {GDK_KEY_KP_Enter, 13},     {GDK_KEY_Shift_L, 16},
    {GDK_KEY_Shift_R, 16},    {GDK_KEY_Control_L, 17},    {GDK_KEY_Control_R, 17},
    {GDK_KEY_Alt_L, 18},      {GDK_KEY_Alt_R, 18},        {GDK_KEY_Pause, 19},
    {GDK_KEY_Caps_Lock, 20},  {GDK_KEY_Escape, 27},       {GDK_KEY_space, 32},
    {GDK_KEY_Page_Up, 33},    {GDK_KEY_Page_Down, 34},    {GDK_KEY_End, 35},
    {GDK_KEY_Home, 36},       {GDK_KEY_Left, 37},         {GDK_KEY_Up, 38},
    {GDK_KEY_Right, 39},      {GDK_KEY_Down, 40},         {GDK_KEY_Print, 44},
    {GDK_KEY_Insert, 45},     {GDK_KEY_Delete, 46},       {GDK_KEY_Super_L, 91},
    {GDK_KEY_Super_R, 92},    {GDK_KEY_Menu, 93},         {GDK_KEY_KP_Multiply, 106},
    {GDK_KEY_KP_Add, 107},    {GDK_KEY_KP_Subtract, 109}, {GDK_KEY_KP_Decimal, 110},
    {GDK_KEY_KP_Divide, 111}, {GDK_KEY_Num_Lock, 144},    {GDK_KEY_Scroll_Lock, 145},
};

}  // namespace

Modifiers ModifiersFromState(unsigned state) {
  // GDK has no separate Alt bit here; Alt normally arrives as Mod1.
  return {.shift = (state & GDK_SHIFT_MASK) != 0,
          .control = (state & GDK_CONTROL_MASK) != 0,
          .alt = (state & GDK_MOD1_MASK) != 0};
}

MouseButton MouseButtonFrom(unsigned button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY:
      return MouseButton::kLeft;
    case GDK_BUTTON_SECONDARY:
      return MouseButton::kRight;
    // The middle and any further buttons count as none.
    default:
      return MouseButton::kNone;
  }
}

int VirtualKeyFromKeyval(unsigned keyval) {
  for (const KeyRange& range : kKeyRanges) {
    if (keyval >= range.first && keyval <= range.last) {
      // The offset in the run carries over: F5 lies four after F1 and gives 112 + 4 = 116.
      return range.virtual_key + static_cast<int>(keyval - range.first);
    }
  }
  for (const KeyPair& key : kKeys) {
    if (key.keyval == keyval) return key.virtual_key;
  }
  return 0;
}

KeyEvent KeyEventFrom(unsigned keyval, unsigned state) {
  KeyEvent event{.virtual_key = VirtualKeyFromKeyval(keyval),
                 .modifiers = ModifiersFromState(state)};
  // GDK's state describes the moment before the event, so the press of Shift or Ctrl itself
  // arrives with its own bit still clear.
  if (event.virtual_key == kVkShift) event.modifiers.shift = true;
  if (event.virtual_key == kVkControl) event.modifiers.control = true;
  return event;
}

// The values 400 and 5 stand when GTK has no default settings object, as without a display.
ClickCounter::ClickCounter() : time_ms_(400), distance_(5) {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  gint time = 0;
  gint distance = 0;
  g_object_get(settings, "gtk-double-click-time", &time, "gtk-double-click-distance", &distance,
               nullptr);
  time_ms_ = static_cast<uint32_t>(time);
  distance_ = distance;
}

bool ClickCounter::IsDoubleClick(MouseButton button, uint32_t time, Point screen) {
  // The unsigned difference stays right when the millisecond clock wraps: a press at 4294967290
  // and one at 10 are 16 apart. The distance is measured on each axis separately, limits included.
  const bool double_click = pending_ && button == button_ && time - time_ <= time_ms_ &&
                            std::abs(screen.x - point_.x) <= distance_ &&
                            std::abs(screen.y - point_.y) <= distance_;
  // A completed pair is used up, so four quick presses give false, true, false, true. A press that
  // fails the test becomes the possible first half of the next pair.
  pending_ = !double_click;
  button_ = button;
  time_ = time;
  point_ = screen;
  return double_click;
}

}  // namespace launcher::platform::linux_backend
