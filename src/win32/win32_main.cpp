// The Windows client: the application object on the Win32 backend.
// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/client_window_factory.h"
#include "app/launcher_app.h"
#include "win32/browser_lockdown.h"
#include "win32/wide_text.h"
#include "win32/win32_platform.h"
#include "win32/win32_window_system.h"

namespace {

// The command-line arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(launcher::platform::win32_backend::Narrow(words[i]));
  }
  LocalFree(words);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  namespace win32_backend = launcher::platform::win32_backend;
  win32_backend::LockDownBrowserControl();
  win32_backend::Win32Platform platform;
  launcher::platform::Services services = platform.services();
  // Made before the windows: the update check's worker reports through its mailbox.
  win32_backend::Win32WindowSystem window_system;
  launcher::ClientWindowFactory windows(services, window_system, platform.url_cache());
  launcher::LauncherApp app(services, windows);
  const bool started = app.InitInstance(Arguments());
  app.ExitInstance();
  return started ? 0 : 1;
}
