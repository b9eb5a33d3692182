// The Linux client: the application object on the Linux backend, its windows on GTK over X11.
#include <string>
#include <vector>

#include "app/client_window_factory.h"
#include "app/launcher_app.h"
#include "app/window_factory.h"
#include "linux/gtk_support.h"
#include "linux/gtk_window_system.h"
#include "linux/linux_platform.h"
#include "linux/webkit_url_cache.h"

namespace {

int RunClient(launcher::platform::Services& services, launcher::WindowFactory& windows,
              const std::vector<std::string>& arguments) {
  launcher::LauncherApp app(services, windows);
  const bool started = app.InitInstance(arguments);
  app.ExitInstance();
  return started ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace linux_backend = launcher::platform::linux_backend;
  linux_backend::LinuxPlatform platform;
  launcher::platform::Services services = platform.services();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Without an X display there is no window to show; the start-up steps still run and their
  // messages go to the console.
  if (!linux_backend::InitGtkOnX11()) {
    launcher::NoWindowFactory windows;
    return RunClient(services, windows, arguments);
  }
  linux_backend::GtkWindowSystem window_system;
  linux_backend::WebKitUrlCache url_cache;
  launcher::ClientWindowFactory windows(services, window_system, url_cache);
  return RunClient(services, windows, arguments);
}
