/*
 * Creates a hidden window and passes its messages to a handler; those the handler gives no answer
 * for go to DefWindowProcW. The window finds its object through GWLP_USERDATA, so the object must
 * stay at one address while the window lives.
 */
#include "win32/message_window.h"

#include <utility>

namespace launcher::platform::win32_backend {

namespace {

constexpr wchar_t kClassName[] = L"LauncherMessageWindow";

void RegisterClassOnce() {
  static const ATOM atom = [] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    // Messages sent during creation get default handling, as the object's own procedure is set
    // only afterwards.
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class);
  }();
  (void)atom;
}

}  // namespace

MessageWindow::MessageWindow(Kind kind, const wchar_t* name, Handler handler)
    : handler_(std::move(handler)) {
  RegisterClassOnce();
  hwnd_ = CreateWindowExW(0, kClassName, name, WS_POPUP, 0, 0, 0, 0,
                          kind == Kind::kMessageOnly ? HWND_MESSAGE : nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  // The pointer is stored before the procedure that reads it.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageWindow::Procedure));
}

MessageWindow::~MessageWindow() {
  if (hwnd_ == nullptr) return;
  // Cleared first, so that messages sent by DestroyWindow do not reach the handler of an object
  // being destroyed.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK MessageWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self != nullptr) {
    if (const std::optional<LRESULT> answer = self->handler_(message, wparam, lparam)) {
      return *answer;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace launcher::platform::win32_backend
