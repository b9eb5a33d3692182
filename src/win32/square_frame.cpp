/*
 * Finds the window attribute function of the desktop window manager at run time and uses it to
 * turn off rounded corners and the border.
 */
#include "win32/square_frame.h"

namespace launcher::platform::win32_backend {

namespace {

// Windows 11's values; older headers do not name them.
constexpr DWORD kCornerPreference = 33;     // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr DWORD kBorderColour = 34;         // DWMWA_BORDER_COLOR
constexpr int kDoNotRound = 1;              // DWMWCP_DONOTROUND
constexpr COLORREF kNoColour = 0xFFFFFFFE;  // DWMWA_COLOR_NONE

}  // namespace

SetWindowAttributeFunction SystemSetWindowAttribute() {
  // Looked up once, on the first call, and a failure is remembered too. The library is not freed,
  // so the pointer stays valid.
  static const SetWindowAttributeFunction function = [] {
    const HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
    if (dwmapi == nullptr) return SetWindowAttributeFunction{nullptr};
    return reinterpret_cast<SetWindowAttributeFunction>(
        reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmSetWindowAttribute")));
  }();
  return function;
}

void KeepSquareFrame(HWND hwnd, SetWindowAttributeFunction set) {
  // A null `set` is the normal case where the system lacks the function.
  if (set == nullptr || hwnd == nullptr) return;
  // The attributes are passed by address, so the constants need variables.
  const int corners = kDoNotRound;
  const COLORREF border = kNoColour;
  set(hwnd, kCornerPreference, &corners, sizeof(corners));
  set(hwnd, kBorderColour, &border, sizeof(border));
}

}  // namespace launcher::platform::win32_backend
