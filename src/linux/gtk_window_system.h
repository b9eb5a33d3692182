#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window_system.h"

typedef struct _GMainLoop GMainLoop;

namespace launcher::platform::linux_backend {

// The window system of the Linux client: GTK 3 on X11. Made by MakeGtkWindowSystem once GTK
// is up; everything but PostToUiThread is called on the thread that made it.
class GtkWindowSystem final : public WindowSystem {
 public:
  GtkWindowSystem();
  ~GtkWindowSystem() override;
  GtkWindowSystem(const GtkWindowSystem&) = delete;
  GtkWindowSystem& operator=(const GtkWindowSystem&) = delete;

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
  std::unique_ptr<HotKey> RegisterHotKey(const Modifiers& modifiers, int virtual_key,
                                         std::function<void()> pressed) override;
  // A StatusNotifier item where a host shows them, else an icon in the XEmbed system tray.
  std::unique_ptr<TrayIcon> AddTrayIcon(const std::string& tip,
                                        std::function<void()> clicked) override;
  int StartTimer(unsigned interval_ms, std::function<void()> tick) override;
  void StopTimer(int timer_id) override;
  void PostToUiThread(std::function<void()> work) override;

 private:
  struct ModalRun {
    GMainLoop* loop = nullptr;  // while RunModal runs
    bool ended = false;
    int result = 0;
  };

  std::map<const Window*, ModalRun> modal_runs_;
  std::map<int, unsigned> timers_;  // our id: GLib source id
  int next_timer_id_ = 1;
};

// The window system, or nothing when there is no X display.
std::unique_ptr<WindowSystem> MakeGtkWindowSystem();

}  // namespace launcher::platform::linux_backend
