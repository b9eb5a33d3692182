#include "startup_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace launcher::bench {

namespace {

// Often enough that a step is dated within a few milliseconds, seldom enough that the probe's
// screen reads leave most of the machine to the program it times (they cost both programs of
// the race alike).
constexpr std::chrono::milliseconds kLookInterval{4};

// A window can vanish between two requests about it; that is no failure of the probe. (The
// programs that use the probe have no other X client that would want to hear of errors.)
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

uint32_t PixelAt(const XImage* image, int x, int y) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line + x * 4, 4);
  return pixel & 0xFFFFFF;
}

}  // namespace

StartupProbe::StartupProbe(const std::string& display_name, uint32_t page_rgb)
    : page_rgb_(page_rgb) {
  display_ = XOpenDisplay(display_name.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display_name);
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display_);
  XSelectInput(display_, root, SubstructureNotifyMask);
  XWindowAttributes screen{};
  XGetWindowAttributes(display_, root, &screen);
  before_ = XGetImage(display_, root, 0, 0, static_cast<unsigned>(screen.width),
                      static_cast<unsigned>(screen.height), AllPlanes, ZPixmap);
  // Pixels are read straight from the image: 32 bits, in this machine's byte order.
  if (before_ == nullptr || before_->bits_per_pixel != 32 || before_->byte_order != LSBFirst) {
    throw std::runtime_error("the probe reads 24-bit screens of 32-bit pixels only");
  }
}

StartupProbe::~StartupProbe() {
  if (before_ != nullptr) XDestroyImage(before_);
  XCloseDisplay(display_);
}

StartupMoments StartupProbe::Watch(pid_t pid, std::chrono::milliseconds limit) {
  StartupMoments moments;
  const Clock::time_point deadline = Clock::now() + limit;
  while (!moments.page_shown && Clock::now() < deadline) {
    pollfd ready = {ConnectionNumber(display_), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(kLookInterval.count()));
    TakeEvents(pid, moments);
    if (window_ != 0) LookAtWindow(moments);
  }
  return moments;
}

void StartupProbe::TakeEvents(pid_t pid, StartupMoments& moments) {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
      Follow(event.xcreatewindow.window);
      XWindowAttributes attributes{};
      // Mapped before the probe was listening to it.
      if (XGetWindowAttributes(display_, event.xcreatewindow.window, &attributes) != 0 &&
          attributes.map_state != IsUnmapped) {
        NoteMapped(event.xcreatewindow.window, pid, moments);
      }
    } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
      NoteMapped(event.xmap.window, pid, moments);
    }
  }
}

// A new top-level window: its own map event comes wherever the window manager reparents it.
void StartupProbe::Follow(unsigned long window) {
  XSelectInput(display_, window, StructureNotifyMask);
}

void StartupProbe::NoteMapped(unsigned long window, pid_t pid, StartupMoments& moments) {
  if (window_ != 0 || !OwnedBy(window, pid)) return;
  window_ = window;
  moments.mapped = Clock::now();
}

bool StartupProbe::OwnedBy(unsigned long window, pid_t pid) {
  const Atom wm_pid = XInternAtom(display_, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success) {
    return false;
  }
  const bool owned =
      data != nullptr && count == 1 && format == 32 && *reinterpret_cast<long*>(data) == pid;
  if (data != nullptr) XFree(data);
  return owned;
}

void StartupProbe::LookAtWindow(StartupMoments& moments) {
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes{};
  Window child = None;
  int x = 0;
  int y = 0;
  if (XGetWindowAttributes(display_, window_, &attributes) == 0 ||
      !XTranslateCoordinates(display_, window_, root, 0, 0, &x, &y, &child)) {
    return;
  }
  // Only the part on the screen can be read.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + attributes.width, before_->width);
  const int bottom = std::min(y + attributes.height, before_->height);
  if (right <= left || bottom <= top) return;
  moments.area = ScreenArea{x, y, attributes.width, attributes.height};
  XImage* now = XGetImage(display_, root, left, top, static_cast<unsigned>(right - left),
                          static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (now == nullptr) return;
  // What the image shows was on the screen by this moment.
  const Clock::time_point seen = Clock::now();
  bool changed = false;
  bool page = false;
  for (int row = 0; row < now->height && !page; ++row) {
    for (int column = 0; column < now->width && !page; ++column) {
      const uint32_t pixel = PixelAt(now, column, row);
      changed = changed || pixel != PixelAt(before_, left + column, top + row);
      page = pixel == page_rgb_;
    }
  }
  XDestroyImage(now);
  if ((changed || page) && !moments.first_frame) moments.first_frame = seen;
  if (page) moments.page_shown = seen;
}

}  // namespace launcher::bench
