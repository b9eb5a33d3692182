/*
 * Grabs a key combination on the X root window and calls back when it is pressed. GrabHotKey turns
 * the key number into a keysym and then a keycode, builds the XHotKey and hands it out only after
 * Grab succeeded. From then on Filter picks the matching presses out of GDK's events, until the
 * destructor removes the filter and the grabs.
 */
#include "linux/x_hot_key.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <array>
#include <utility>

namespace launcher::platform::linux_backend {
namespace {

// The lock keys a grab must not depend on.
constexpr std::array<unsigned, 4> kLockVariants = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Letters and digits, as Win32 numbers them; other keys are not offered as hot keys.
KeySym KeySymOf(int virtual_key) {
  // XK_a is the unshifted keysym, so 'C' gives XK_a + 2, which is XK_c.
  if (virtual_key >= 'A' && virtual_key <= 'Z') return XK_a + (virtual_key - 'A');
  if (virtual_key >= '0' && virtual_key <= '9') return XK_0 + (virtual_key - '0');
  return NoSymbol;
}

unsigned ModifierMask(const Modifiers& modifiers) {
  return (modifiers.shift ? ShiftMask : 0u) | (modifiers.control ? ControlMask : 0u) |
         (modifiers.alt ? Mod1Mask : 0u);
}

class XHotKey final : public HotKey {
 public:
  XHotKey(Display* display, KeyCode code, unsigned mask, std::function<void()> pressed)
      : display_(display), code_(code), mask_(mask), pressed_(std::move(pressed)) {}

  ~XHotKey() override {
    // This also runs after a failed Grab, where it releases the variants that were granted;
    // XUngrabKey does not touch another client's grabs.
    gdk_window_remove_filter(nullptr, &XHotKey::Filter, this);
    for (const unsigned lock : kLockVariants) {
      XUngrabKey(display_, code_, mask_ | lock, DefaultRootWindow(display_));
    }
    XFlush(display_);
  }
  XHotKey(const XHotKey&) = delete;
  XHotKey& operator=(const XHotKey&) = delete;

  // False when another client holds the combination.
  bool Grab() {
    GdkDisplay* gdk_display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdk_display);
    for (const unsigned lock : kLockVariants) {
      XGrabKey(display_, code_, mask_ | lock, DefaultRootWindow(display_), False, GrabModeAsync,
               GrabModeAsync);
    }
    // XGrabKey returns no verdict: a refusal comes back later as an X error, and this round trip
    // brings it in while the trap is still set.
    XSync(display_, False);
    if (gdk_x11_display_error_trap_pop(gdk_display) != 0) return false;
    // The null window lets the filter see events for the root window too. It keeps a bare pointer
    // to this object, which therefore must stay at its address.
    gdk_window_add_filter(nullptr, &XHotKey::Filter, this);
    return true;
  }

 private:
  static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent*, gpointer data) {
    auto* self = static_cast<XHotKey*>(data);
    const auto* event = static_cast<XEvent*>(native);
    if (event->type != KeyPress || event->xkey.keycode != self->code_) return GDK_FILTER_CONTINUE;
    // The lock bits are ignored as in the grabs: for Ctrl+A, ControlMask | Mod2Mask still matches,
    // while an added Shift does not.
    if ((event->xkey.state & ~(LockMask | Mod2Mask)) != self->mask_) return GDK_FILTER_CONTINUE;
    self->pressed_();
    return GDK_FILTER_REMOVE;
  }

  Display* display_;
  KeyCode code_;
  unsigned mask_;
  std::function<void()> pressed_;
};

}  // namespace

std::unique_ptr<HotKey> GrabHotKey(const Modifiers& modifiers, int virtual_key,
                                   std::function<void()> pressed) {
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (gdk_display == nullptr || !GDK_IS_X11_DISPLAY(gdk_display)) return nullptr;
  Display* display = gdk_x11_display_get_xdisplay(gdk_display);
  const KeySym symbol = KeySymOf(virtual_key);
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  if (code == 0) return nullptr;
  auto hot_key =
      std::make_unique<XHotKey>(display, code, ModifierMask(modifiers), std::move(pressed));
  if (!hot_key->Grab()) return nullptr;
  return hot_key;
}

}  // namespace launcher::platform::linux_backend
