#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop_hooks.h"
#include "platform/window.h"
#include "win32/message_window.h"

namespace launcher::platform::win32_backend {

// A key combination registered with RegisterHotKey on a window of its own.
class Win32HotKey final : public HotKey {
 public:
  // Nothing when another program holds the combination.
  static std::unique_ptr<Win32HotKey> Register(const Modifiers& modifiers, int virtual_key,
                                               std::function<void()> pressed);
  ~Win32HotKey() override;

  HWND hwnd() const { return window_.hwnd(); }

 private:
  explicit Win32HotKey(std::function<void()> pressed);

  std::function<void()> pressed_;
  MessageWindow window_;
  bool registered_ = false;
};

// An icon in the notification area, added with Shell_NotifyIconW for a hidden window of its
// own, which hears the icon's mouse messages and the taskbar's "TaskbarCreated" broadcast (a
// restarted shell forgets every icon).
class Win32TrayIcon final : public TrayIcon {
 public:
  // The message the icon's mouse events come in.
  static constexpr UINT kCallbackMessage = WM_USER + 500;
  // The client's one icon, named after its icon resource; messages of any other ID are not ours.
  static constexpr UINT kIconId = 128;

  Win32TrayIcon(const std::string& tip, std::function<void()> clicked);
  ~Win32TrayIcon() override;

  HWND hwnd() const { return window_.hwnd(); }
  HICON icon() const { return data_.hIcon; }
  // Whether the shell took the icon the last time it was added.
  bool added() const { return added_; }

 private:
  std::optional<LRESULT> Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Add();

  std::function<void()> clicked_;
  const UINT taskbar_created_;
  NOTIFYICONDATAW data_ = {};
  MessageWindow window_;
  bool added_ = false;
};

}  // namespace launcher::platform::win32_backend
