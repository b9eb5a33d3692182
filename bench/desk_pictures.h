#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "startup_probe.h"
#include "support/xvfb_display.h"

namespace launcher::bench {

// The desktop of the pictures in the README.
inline constexpr unsigned long kDesktopRgb = 0x3A6EA5;

// A coloured desktop instead of Xvfb's black one, so that what lies around and behind a window
// shows. xcompmgr paints the root from the pixmap named in _XROOTPMAP_ID, as it does under a
// desktop's wallpaper; the server paints it from the background.
class DesktopColour {
 public:
  DesktopColour(const std::string& display_name, unsigned long rgb);
  // The tile lives as long as this connection.
  ~DesktopColour();
  DesktopColour(const DesktopColour&) = delete;
  DesktopColour& operator=(const DesktopColour&) = delete;

 private:
  Display* display_;
};

// The area of the screenshot grown by `margin` on each side (within the screen), as a PNG.
std::vector<uint8_t> CropToPng(const testing::Screenshot& shot, const ScreenArea& area, int margin);

}  // namespace launcher::bench
