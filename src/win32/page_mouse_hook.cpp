#include "win32/page_mouse_hook.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace launcher::platform::win32_backend {

namespace {

// The watchers of the user-interface thread and the hook that serves them while there are any.
std::vector<PageMouseHook*>& Watchers() {
  static std::vector<PageMouseHook*> watchers;
  return watchers;
}

HHOOK& Hook() {
  static HHOOK hook = nullptr;
  return hook;
}

bool IsRightButton(const MSG& message) {
  return message.message == WM_RBUTTONDOWN || message.message == WM_RBUTTONUP;
}

bool IsControlsOwnGesture(const MSG& message) {
  switch (message.message) {
    case WM_MOUSEWHEEL:
      return (GET_KEYSTATE_WPARAM(message.wParam) & MK_CONTROL) != 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

PageMouseHook::PageMouseHook(HWND window, Handler handler)
    : window_(window), handler_(std::move(handler)) {
  if (Watchers().empty()) {
    Hook() = SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId());
  }
  Watchers().push_back(this);
}

PageMouseHook::~PageMouseHook() {
  std::vector<PageMouseHook*>& watchers = Watchers();
  watchers.erase(std::find(watchers.begin(), watchers.end(), this));
  if (watchers.empty() && Hook() != nullptr) {
    UnhookWindowsHookEx(Hook());
    Hook() = nullptr;
  }
}

LRESULT CALLBACK PageMouseHook::OnMessage(int code, WPARAM removal, LPARAM data) {
  if (code == HC_ACTION && removal == PM_REMOVE) {
    MSG& message = *reinterpret_cast<MSG*>(data);
    if (IsControlsOwnGesture(message)) {
      for (const PageMouseHook* watcher : Watchers()) {
        if (watcher->Over(message)) message.message = WM_NULL;
      }
    } else if (IsRightButton(message)) {
      for (PageMouseHook* watcher : Watchers()) {
        // Once one has answered, the list may have changed under us.
        if (watcher->Offer(message)) break;
      }
    }
  }
  return CallNextHookEx(nullptr, code, removal, data);
}

bool PageMouseHook::Over(const MSG& message) const {
  return message.hwnd == window_ || IsChild(window_, message.hwnd);
}

// Whether the message was over this watcher's window.
bool PageMouseHook::Offer(MSG& message) {
  if (!Over(message)) return false;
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
