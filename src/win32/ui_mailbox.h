#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace launcher::platform::win32_backend {

// The one way into the user-interface thread from another: a queue whose owner is woken by a
// message posted to a window of that thread, so any loop there runs the work (a modal
// window's, a message box's, a move's). It lives as long as the process, so a thread that
// posts late never meets a freed queue; work posted while it is closed is dropped.
class UiMailbox {
 public:
  // The message that asks the window given to Open to call RunPending.
  static constexpr UINT kWakeMessage = WM_APP + 1;

  static UiMailbox& Instance();

  // From the user-interface thread: start delivering through `window`, stop delivering.
  void Open(HWND window);
  void Close();

  // From any thread.
  void Post(std::function<void()> work);

  // From the window's handler of kWakeMessage.
  void RunPending();

 private:
  UiMailbox() = default;

  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  HWND window_ = nullptr;  // while open
  bool wake_posted_ = false;
};

}  // namespace launcher::platform::win32_backend
