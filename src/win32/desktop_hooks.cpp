#include "win32/desktop_hooks.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

constexpr int kHotKeyId = 1;
// The client's own icon (launcher.rc.in); programs without it show the system's.
constexpr WORD kClientIconId = 128;

UINT HotKeyModifiers(const Modifiers& modifiers) {
  UINT flags = MOD_NOREPEAT;
  if (modifiers.shift) flags |= MOD_SHIFT;
  if (modifiers.control) flags |= MOD_CONTROL;
  if (modifiers.alt) flags |= MOD_ALT;
  return flags;
}

// At the notification area's size, picked from the icon's images: LoadIcon would give the large
// image shrunk.
HICON SmallClientIcon() {
  const int width = GetSystemMetrics(SM_CXSMICON);
  const int height = GetSystemMetrics(SM_CYSMICON);
  HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kClientIconId), IMAGE_ICON,
                           width, height, LR_DEFAULTCOLOR);
  if (icon != nullptr) return static_cast<HICON>(icon);
  // The system's, copied so that the icon is always ours to destroy.
  return CopyIcon(static_cast<HICON>(
      LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, width, height, LR_SHARED)));
}

}  // namespace

Win32HotKey::Win32HotKey(std::function<void()> pressed)
    : pressed_(std::move(pressed)),
      window_(MessageWindow::Kind::kMessageOnly, L"hot key",
              [this](UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
                if (message != WM_HOTKEY || wparam != kHotKeyId) return std::nullopt;
                pressed_();
                return 0;
              }) {}

std::unique_ptr<Win32HotKey> Win32HotKey::Register(const Modifiers& modifiers, int virtual_key,
                                                   std::function<void()> pressed) {
  std::unique_ptr<Win32HotKey> hot_key(new Win32HotKey(std::move(pressed)));
  if (hot_key->hwnd() == nullptr ||
      !::RegisterHotKey(hot_key->hwnd(), kHotKeyId, HotKeyModifiers(modifiers),
                        static_cast<UINT>(virtual_key))) {
    return nullptr;
  }
  hot_key->registered_ = true;
  return hot_key;
}

Win32HotKey::~Win32HotKey() {
  if (registered_) UnregisterHotKey(hwnd(), kHotKeyId);
}

Win32TrayIcon::Win32TrayIcon(const std::string& tip, std::function<void()> clicked)
    : clicked_(std::move(clicked)),
      taskbar_created_(RegisterWindowMessageW(L"TaskbarCreated")),
      window_(MessageWindow::Kind::kHiddenTopLevel, WidenForDisplay(tip).c_str(),
              [this](UINT message, WPARAM wparam, LPARAM lparam) {
                return Handle(message, wparam, lparam);
              }) {
  // The structure's size as this header declares it: every field up to the balloon icon.
  data_.cbSize = sizeof(data_);
  data_.hWnd = window_.hwnd();
  data_.uID = kIconId;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = kCallbackMessage;
  data_.hIcon = SmallClientIcon();
  // The tip is cut to the buffer, never in the middle of a surrogate pair.
  const std::wstring wide = WidenForDisplay(tip);
  size_t length = std::min(wide.size(), std::size(data_.szTip) - 1);
  if (length > 0 && length < wide.size() && IS_HIGH_SURROGATE(wide[length - 1])) --length;
  wide.copy(data_.szTip, length);
  Add();
}

Win32TrayIcon::~Win32TrayIcon() {
  if (data_.hWnd != nullptr) Shell_NotifyIconW(NIM_DELETE, &data_);
  if (data_.hIcon != nullptr) DestroyIcon(data_.hIcon);
}

void Win32TrayIcon::Add() {
  if (data_.hWnd == nullptr) return;
  added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
}

std::optional<LRESULT> Win32TrayIcon::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == taskbar_created_) {
    Add();
    return 0;
  }
  if (message != kCallbackMessage) return std::nullopt;
  if (wparam != kIconId) return 1;
  switch (LOWORD(lparam)) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
      clicked_();
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace launcher::platform::win32_backend
