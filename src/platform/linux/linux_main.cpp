// The Linux client. The windows come with a later change: until then the client runs its
// start-up spine (package, configuration, background, desktop shortcut) and ends.
#include "app/launcher_app.h"
#include "app/windows.h"
#include "platform/linux/linux_platform.h"

namespace {

// Stands in for the window factory until the windows exist; the spine never asks for one.
class NoWindowsYet final : public launcher::WindowFactory {
 public:
  std::unique_ptr<launcher::LauncherWindow> CreateLauncherWindow(launcher::BackgroundImage&,
                                                                 const std::string&,
                                                                 launcher::LauncherApp&) override {
    return nullptr;
  }
  std::unique_ptr<launcher::GameWindow> CreateGameWindow(launcher::LauncherApp&) override {
    return nullptr;
  }
};

}  // namespace

int main() {
  launcher::platform::linux_backend::LinuxPlatform platform;
  launcher::platform::Services services = platform.services();
  NoWindowsYet windows;
  launcher::LauncherApp app(services, windows);
  const bool started = app.RunStartupSpine();
  app.ExitInstance();
  return started ? 0 : 1;
}
