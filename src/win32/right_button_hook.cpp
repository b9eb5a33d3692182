#include "win32/right_button_hook.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace launcher::platform::win32_backend {

namespace {

// The watchers of the user-interface thread and the hook that serves them while there are any.
std::vector<RightButtonHook*>& Watchers() {
  static std::vector<RightButtonHook*> watchers;
  return watchers;
}

HHOOK& Hook() {
  static HHOOK hook = nullptr;
  return hook;
}

}  // namespace

RightButtonHook::RightButtonHook(HWND window, Handler handler)
    : window_(window), handler_(std::move(handler)) {
  if (Watchers().empty()) {
    Hook() = SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId());
  }
  Watchers().push_back(this);
}

RightButtonHook::~RightButtonHook() {
  std::vector<RightButtonHook*>& watchers = Watchers();
  watchers.erase(std::find(watchers.begin(), watchers.end(), this));
  if (watchers.empty() && Hook() != nullptr) {
    UnhookWindowsHookEx(Hook());
    Hook() = nullptr;
  }
}

LRESULT CALLBACK RightButtonHook::OnMessage(int code, WPARAM removal, LPARAM data) {
  if (code == HC_ACTION && removal == PM_REMOVE) {
    MSG& message = *reinterpret_cast<MSG*>(data);
    if (message.message == WM_RBUTTONDOWN || message.message == WM_RBUTTONUP) {
      for (RightButtonHook* watcher : Watchers()) {
        // Once one has answered, the list may have changed under us.
        if (watcher->Offer(message)) break;
      }
    }
  }
  return CallNextHookEx(nullptr, code, removal, data);
}

// Whether the message was over this watcher's window.
bool RightButtonHook::Offer(MSG& message) {
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  ClientToScreen(message.hwnd, &point);
  const bool pressed = message.message == WM_RBUTTONDOWN;
  const bool shift = (message.wParam & MK_SHIFT) != 0;
  // The handler may destroy this watcher: nothing of it is read after the call.
  const Handler handler = handler_;
  if (handler(pressed, Point{point.x, point.y}, shift)) message.message = WM_NULL;
  return true;
}

}  // namespace launcher::platform::win32_backend
