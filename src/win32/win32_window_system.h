#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window_system.h"
#include "win32/message_window.h"

namespace launcher::platform::win32_backend {

// The window system of the Windows client: plain Win32 and GDI. Everything but
// PostToUiThread is called on the thread that made it, which runs its loops.
class Win32WindowSystem final : public WindowSystem {
 public:
  Win32WindowSystem();
  ~Win32WindowSystem() override;
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

  std::unique_ptr<Window> MakeWindow(const WindowSpec& spec, WindowEvents& events) override;
  int RunModal(Window& window) override;
  void EndModal(Window& window, int result) override;
  std::vector<Monitor> Monitors() const override;
  std::optional<Point> PointerPosition() const override;
  Colour GetSystemColour(SystemColour colour) const override;
  int32_t MaxCharWidth(FontKind font) const override;
  int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                     unsigned flags) override;
  bool OpenInBrowser(const std::string& address) override;
  int StartTimer(unsigned interval_ms, std::function<void()> tick) override;
  void StopTimer(int timer_id) override;
  std::unique_ptr<HotKey> RegisterHotKey(const Modifiers& modifiers, int virtual_key,
                                         std::function<void()> pressed) override;
  std::unique_ptr<TrayIcon> AddTrayIcon(const std::string& tip,
                                        std::function<void()> clicked) override;
  void PostToUiThread(std::function<void()> work) override;

 private:
  struct ModalRun {
    bool ended = false;
    int result = 0;
  };

  std::optional<LRESULT> Handle(UINT message, WPARAM wparam);
  // Waits for one message and hands it on; false when the thread is asked to quit.
  bool PumpOne();

  std::map<const Window*, ModalRun> modal_runs_;
  std::map<UINT_PTR, std::shared_ptr<std::function<void()>>> timers_;
  UINT_PTR next_timer_id_ = 1;
  MessageWindow services_;  // posted work and timers
};

// True for an absolute http or https address naming a host.
bool IsWebAddress(const std::string& address);

}  // namespace launcher::platform::win32_backend
