#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_hooks.h"
#include "platform/geometry.h"
#include "platform/window.h"
#include "platform/window_codes.h"

namespace launcher::platform {

// The window system of the user-interface thread. (No member is named like a Win32 macro:
// windows.h would rename CreateWindow or DrawText in the backend only.)
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual std::unique_ptr<Window> MakeWindow(const WindowSpec& spec, WindowEvents& events) = 0;
  // Shows the window and runs the loop until EndModal is called for it; returns its result.
  virtual int RunModal(Window& window) = 0;
  // Ends RunModal of that window from the loop, after the current callback has returned, so a
  // window is never torn down from inside its own event.
  virtual void EndModal(Window& window, int result) = 0;
  // The desktop's monitors, the primary one first; never empty. Windows are placed in these
  // coordinates (logical pixels at any display scale).
  virtual std::vector<Monitor> Monitors() const = 0;
  // Where the pointer is on the desktop; nothing where it cannot be read.
  virtual std::optional<Point> PointerPosition() const = 0;
  virtual Colour GetSystemColour(SystemColour colour) const = 0;
  // The widest character of that font, in pixels.
  virtual int32_t MaxCharWidth(FontKind font) const = 0;
  // A modal box owned by `owner` (or none); flags and answer as MessageBoxes::Show.
  virtual int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                             unsigned flags) = 0;
  // Opens an absolute http or https address in the player's browser; false when it could not.
  virtual bool OpenInBrowser(const std::string& address) = 0;
  // Calls `tick` every `interval_ms` on the user-interface thread until StopTimer.
  virtual int StartTimer(unsigned interval_ms, std::function<void()> tick) = 0;
  virtual void StopTimer(int timer_id) = 0;
  // `modifiers` plus `virtual_key` pressed anywhere on the desktop calls `pressed` from the
  // loop; nothing when the combination is taken or the desktop has no such keys.
  virtual std::unique_ptr<HotKey> RegisterHotKey(const Modifiers& modifiers, int virtual_key,
                                                 std::function<void()> pressed) = 0;
  // An icon with a tip in the notification area; a click on it (left button up, a double
  // click, right button up) calls `clicked` from the loop. Nothing where the desktop has no
  // notification area.
  virtual std::unique_ptr<TrayIcon> AddTrayIcon(const std::string& tip,
                                                std::function<void()> clicked) = 0;
  // The one call allowed from any thread: runs `work` on the user-interface thread, from its
  // loop. Work posted after the last loop has ended is dropped.
  virtual void PostToUiThread(std::function<void()> work) = 0;
};

}  // namespace launcher::platform
