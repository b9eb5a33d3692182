#pragma once

#include <windows.h>

#include <functional>

#include "platform/geometry.h"

namespace launcher::platform::win32_backend {

// The mouse over a window or any window inside it, seen as the thread's message loop takes
// it, before the window does: the page's own window inside the WebBrowser control is the
// engine's. Right-button presses and releases are offered to the owner first. The control's
// own uses of the mouse never reach it: Ctrl+wheel (its zoom, which the client sets for the
// window's DPI) and the side buttons (back and forward, which would leave the game), as
// WebKitGTK has neither. One message hook serves every watcher of the thread.
class PageMouseHook {
 public:
  // True keeps the message from the window. The handler may destroy the watcher.
  using Handler = std::function<bool(bool pressed, Point screen, bool shift)>;

  PageMouseHook(HWND window, Handler handler);
  ~PageMouseHook();
  PageMouseHook(const PageMouseHook&) = delete;
  PageMouseHook& operator=(const PageMouseHook&) = delete;

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM data);
  bool Over(const MSG& message) const;
  bool Offer(MSG& message);

  const HWND window_;
  const Handler handler_;
};

}  // namespace launcher::platform::win32_backend
