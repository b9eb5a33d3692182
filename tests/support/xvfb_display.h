#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

typedef struct _XDisplay Display;

namespace launcher::testing {

// An X window id, 0 for none.
using XWindowId = unsigned long;

struct XRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const XRect&, const XRect&) = default;
};

inline void PrintTo(const XRect& rect, std::ostream* out) {
  *out << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
}

// Which X server a display is.
enum class XServer {
  kXvfb,
  // Weston's headless compositor with its Xwayland, as on a Wayland desktop: weston's own window
  // manager manages the X windows, and no work area is published to them.
  kWestonXwayland,
  // Xorg with its dummy video driver, whose screen is `monitors` monitors side by side: each a
  // RandR output of its own, as GTK and Wine see a real desktop's (Xvfb has one output, and a
  // RandR monitor without one is skipped by both).
  kXorgMonitors,
};

struct XvfbOptions {
  int width = 1024;
  int height = 768;
  // A real EWMH window manager (openbox) on the display.
  bool window_manager = true;
  // Space the window manager keeps free at each edge, as a panel would: it is taken off the work
  // area (_NET_WORKAREA) and nothing else.
  int margin_left = 0;
  int margin_top = 0;
  int margin_right = 0;
  int margin_bottom = 0;
  XServer server = XServer::kXvfb;
  // On kXorgMonitors: how many monitors of equal width share the screen, the leftmost primary.
  int monitors = 1;
};

// The whole screen at one moment.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down

  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// A real X server (Xvfb) on a display number that was free, with openbox unless told otherwise,
// for the life of the object; or weston's Xwayland, where only window-level requests hold
// (headless weston has no seat: no pointer or keyboard input, and no screen to capture). Everything
// it does is bounded in time and reports failure rather than hanging. Input goes in as a person's
// would (XTest through xdotool, to whatever is under the pointer or has the focus); GTK ignores
// synthetic events sent to a window.
class XvfbDisplay {
 public:
  explicit XvfbDisplay(const XvfbOptions& options = {});
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":N", the value of DISPLAY for clients of this server.
  const std::string& name() const { return name_; }
  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR of weston's session; empty on Xvfb.
  const std::string& wayland_display() const { return wayland_display_; }
  const std::string& runtime_dir() const { return runtime_dir_; }

  // A compositing manager (xcompmgr); true once it owns the screen's compositing selection.
  bool StartCompositor();
  // True once the selection is free again.
  bool StopCompositor();

  // An XEmbed system tray (trayer) in the bottom right corner, as a panel's notification area;
  // true once it holds the screen's tray selection.
  bool StartTrayHost();
  // The icons docked in a system tray now: embedded (XEmbed) windows that show.
  std::vector<XWindowId> DockedTrayIcons() const;
  // Every window ready to be embedded (XEmbed), shown or not: a tray icon exists as one from
  // its making, whether or not a tray has taken it.
  std::vector<XWindowId> XEmbedWindows() const;

  Screenshot Capture() const;

  // A window of one colour (0xRRGGBB) over the whole screen, below every other window: what
  // shows through the transparent parts of the windows above it, and what the mouse reaches
  // there. The window once it is mapped, else 0.
  XWindowId ShowBackdrop(uint32_t colour);
  // The windows mapped directly on the root now: window managers' frames, menus, tooltips.
  std::vector<XWindowId> MappedTopLevels() const;
  // The one of them that takes the pointer where it is now (input shapes count), else 0.
  XWindowId TopLevelUnderPointer() const;
  std::pair<int, int> PointerPosition() const;  // x, y on the screen

  // xdotool's words: MovePointer(10, 20), Press(1), Release(1), Click(3), Keys("ctrl+F5").
  bool MovePointer(int x, int y) const;
  bool Press(int button) const;
  bool Release(int button) const;
  bool Click(int button, int repeat = 1) const;
  bool Keys(const std::string& keys) const;
  bool KeyDown(const std::string& keys) const;  // held until KeyUp
  bool KeyUp(const std::string& keys) const;
  // Gives the keyboard focus to a top-level window (through the window manager).
  bool Focus(XWindowId window) const;
  // Asks the window manager to close the window, as its close button would (_NET_CLOSE_WINDOW).
  bool RequestClose(XWindowId window) const;

  // The first client window whose WM_WINDOW_ROLE, or whose title, is `text`, waiting up to
  // `limit` for it to be mapped.
  XWindowId FindByRole(const std::string& role, std::chrono::milliseconds limit) const;
  XWindowId FindByTitle(const std::string& title, std::chrono::milliseconds limit) const;
  // The window's area on the screen, nothing when it is gone.
  std::optional<XRect> Frame(XWindowId window) const;
  bool IsOnScreen(XWindowId window) const;  // mapped and not hidden by its parent
  // A property as text: strings as they are, atoms by name and numbers (windows, cardinals) in
  // decimal, several separated by a blank; empty when the window has no such property.
  std::string Property(XWindowId window, const std::string& name) const;
  std::string RootProperty(const std::string& name) const;

 private:
  struct PointerState {
    std::pair<int, int> position;
    XWindowId top_level = 0;
  };
  PointerState QueryPointer() const;
  bool Xdotool(std::vector<std::string> arguments) const;
  XWindowId FindClient(const std::string& property, const std::string& value,
                       std::chrono::milliseconds limit) const;
  // Depth first from the root; the search stops where `visit` returns true.
  void VisitWindows(const std::function<bool(XWindowId)>& visit) const;
  bool SelectionOwned(const char* selection) const;
  // Each starts its server into server_ and answers the display's name.
  std::string StartXvfb(const XvfbOptions& options);
  std::string StartXorgMonitors(const XvfbOptions& options);
  // Starts the server `command` makes, given the file descriptor it writes its display number
  // to once it accepts clients.
  std::string StartReportingItsDisplay(
      const std::function<std::vector<std::string>(const std::string& fd)>& command);
  std::string StartWeston(const XvfbOptions& options);
  void StartWindowManager(const XvfbOptions& options);
  bool CompositorRunning() const;

  TempDir scratch_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> window_manager_;
  std::unique_ptr<ChildProcess> compositor_;
  std::unique_ptr<ChildProcess> tray_host_;
  std::string name_;
  std::string wayland_display_;
  std::string runtime_dir_;
  Display* connection_ = nullptr;
};

// Whether two 0xRRGGBB colours differ by at most `tolerance` in each channel.
bool Near(uint32_t colour, uint32_t expected, int tolerance = 8);

// Polls `done` every few milliseconds until it holds or `limit` has passed; true when it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace launcher::testing
