// Screenshots of the packed demo client's launcher window with its login page, on an X server
// without a compositing manager (the window's shape cut from the skin's alpha) and with xcompmgr
// (the skin's own alpha over what lies behind).
// usage: launcher_screenshots FOLDER   (writes launcher-shaped.png, launcher-composited.png)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "demo_desk.h"
#include "startup_probe.h"
#include "support/rgba_png.h"

namespace {

using launcher::bench::DemoDesk;

constexpr std::chrono::milliseconds kStartLimit{60000};
// The page is shown once its button is; its text may take a frame more.
constexpr std::chrono::milliseconds kSettle{1000};
// Desktop around the window, so that its outline shows.
constexpr int kMargin = 16;
constexpr unsigned long kDesktopRgb = 0x3A6EA5;

// A coloured desktop instead of Xvfb's black one, so that the transparent parts of the skin show
// something. xcompmgr paints the root from the pixmap named in _XROOTPMAP_ID, as it does under
// a desktop's wallpaper; the server paints it from the background.
class DesktopColour {
 public:
  DesktopColour(const std::string& display_name, unsigned long rgb) {
    display_ = XOpenDisplay(display_name.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display_name);
    const Window root = DefaultRootWindow(display_);
    const Pixmap tile = XCreatePixmap(display_, root, 1, 1, DefaultDepth(display_, 0));
    XSetForeground(display_, DefaultGC(display_, 0), rgb);
    XFillRectangle(display_, tile, DefaultGC(display_, 0), 0, 0, 1, 1);
    XChangeProperty(display_, root, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&tile), 1);
    XSetWindowBackgroundPixmap(display_, root, tile);
    XClearWindow(display_, root);
    XSync(display_, False);
  }
  // The tile lives as long as this connection.
  ~DesktopColour() { XCloseDisplay(display_); }
  DesktopColour(const DesktopColour&) = delete;
  DesktopColour& operator=(const DesktopColour&) = delete;

 private:
  Display* display_;
};

std::vector<uint8_t> CropToPng(const launcher::testing::Screenshot& shot,
                               const launcher::bench::ScreenArea& area) {
  const int left = std::max(area.x - kMargin, 0);
  const int top = std::max(area.y - kMargin, 0);
  const int right = std::min(area.x + area.width + kMargin, shot.width);
  const int bottom = std::min(area.y + area.height + kMargin, shot.height);
  std::vector<uint8_t> rgba;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const uint32_t pixel = shot.At(x, y);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel), 0xFF});
    }
  }
  return launcher::testing::EncodeRgbaPng(right - left, bottom - top, rgba);
}

bool Photograph(DemoDesk& desk, const std::filesystem::path& out) {
  launcher::bench::StartupProbe probe(desk.display().name(), launcher::bench::kLoginButtonRgb);
  auto client = desk.Start({desk.client()});
  const launcher::bench::StartupMoments moments = probe.Watch(client->pid(), kStartLimit);
  if (!moments.page_shown || !moments.area) {
    std::fprintf(stderr, "launcher_screenshots: the login page did not show for %s\n",
                 out.filename().c_str());
    return false;
  }
  std::this_thread::sleep_for(kSettle);
  launcher::testing::WriteFileBytes(out, CropToPng(desk.display().Capture(), *moments.area));
  launcher::bench::Stop(client);
  std::printf("%s\n", out.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: launcher_screenshots FOLDER\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    DemoDesk desk;
    const DesktopColour desktop(desk.display().name(), kDesktopRgb);
    if (!Photograph(desk, folder / "launcher-shaped.png")) return 1;
    if (!desk.display().StartCompositor()) {
      std::fputs("launcher_screenshots: xcompmgr did not start\n", stderr);
      return 1;
    }
    return Photograph(desk, folder / "launcher-composited.png") ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "launcher_screenshots: %s\n", error.what());
    return 1;
  }
}
