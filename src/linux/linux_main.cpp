// The Linux client: the application object on the Linux backend.
#include <string>
#include <vector>

#include "app/launcher_app.h"
#include "app/window_factory.h"
#include "linux/linux_platform.h"

int main(int argc, char** argv) {
  launcher::platform::linux_backend::LinuxPlatform platform;
  launcher::platform::Services services = platform.services();
  // The windows come with a later change: until then the client runs its start-up steps.
  launcher::NoWindowFactory windows;
  launcher::LauncherApp app(services, windows);
  const bool started = app.InitInstance(std::vector<std::string>(argv + 1, argv + argc));
  app.ExitInstance();
  return started ? 0 : 1;
}
