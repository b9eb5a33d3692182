#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace launcher::platform::win32_backend {

// A window of the user-interface thread that nobody sees, for the messages a service of the
// window system receives (posted work, timers, hot keys, the tray). Its handler answers the
// messages it knows; every other one gets the default handling.
class MessageWindow {
 public:
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM, LPARAM)>;

  // Message-only windows take posted and sent messages but no broadcasts; a hidden top-level
  // one hears broadcasts too ("TaskbarCreated").
  enum class Kind { kMessageOnly, kHiddenTopLevel };

  MessageWindow(Kind kind, const wchar_t* name, Handler handler);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  Handler handler_;
  HWND hwnd_ = nullptr;
};

}  // namespace launcher::platform::win32_backend
