/*
 * Prepares the desktop behind a window and turns part of a screenshot into a PNG. The constructor
 * paints one pixel into a pixmap, which the server repeats over the root window, and the object
 * keeps the connection open until its destructor. CropToPng works on a finished screenshot and
 * needs no connection.
 */
#include "desk_pictures.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <stdexcept>

#include "support/rgba_png.h"

namespace launcher::bench {

DesktopColour::DesktopColour(const std::string& display_name, unsigned long rgb) {
  display_ = XOpenDisplay(display_name.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display_name);
  const Window root = DefaultRootWindow(display_);
  const Pixmap tile = XCreatePixmap(display_, root, 1, 1, DefaultDepth(display_, 0));
  XSetForeground(display_, DefaultGC(display_, 0), rgb);
  XFillRectangle(display_, tile, DefaultGC(display_, 0), 0, 0, 1, 1);
  // Format 32 data is read by Xlib as an array of longs, which fits a Pixmap, itself an unsigned
  // long.
  XChangeProperty(display_, root, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&tile), 1);
  XSetWindowBackgroundPixmap(display_, root, tile);
  // Setting a background does not repaint what is already visible; clearing does.
  XClearWindow(display_, root);
  XSync(display_, False);
}

DesktopColour::~DesktopColour() { XCloseDisplay(display_); }

std::vector<uint8_t> CropToPng(const testing::Screenshot& shot, const ScreenArea& area,
                               int margin) {
  // The edges are clamped to the screen: x = 10 with a margin of 16 gives left = 0. Right and
  // bottom are exclusive.
  const int left = std::max(area.x - margin, 0);
  const int top = std::max(area.y - margin, 0);
  const int right = std::min(area.x + area.width + margin, shot.width);
  const int bottom = std::min(area.y + area.height + margin, shot.height);
  std::vector<uint8_t> rgba;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Pixels are 0xRRGGBB, so 0x3A6EA5 becomes the bytes 3A, 6E, A5 and an opaque FF.
      const uint32_t pixel = shot.At(x, y);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel), 0xFF});
    }
  }
  return testing::EncodeRgbaPng(right - left, bottom - top, rgba);
}

}  // namespace launcher::bench
