#pragma once

#include <windows.h>

#include <functional>

#include "platform/geometry.h"

namespace launcher::platform::win32_backend {

// Right-button presses and releases over a window or any window inside it, seen as the
// thread's message loop takes them, before the window does: the page's own window inside the
// WebBrowser control is the engine's, and the owner is asked first. One message hook serves
// every watcher of the thread.
class RightButtonHook {
 public:
  // True keeps the message from the window. The handler may destroy the watcher.
  using Handler = std::function<bool(bool pressed, Point screen, bool shift)>;

  RightButtonHook(HWND window, Handler handler);
  ~RightButtonHook();
  RightButtonHook(const RightButtonHook&) = delete;
  RightButtonHook& operator=(const RightButtonHook&) = delete;

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM data);
  bool Offer(MSG& message);

  const HWND window_;
  const Handler handler_;
};

}  // namespace launcher::platform::win32_backend
