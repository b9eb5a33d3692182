// The client's update check on its own, for the update flow test: started in a folder of its
// own, it asks the demo platform (LAUNCHER_DEMO_PLATFORM_URL) for a version newer than 1.0 and,
// when one is published and signed by its own publisher, installs it and ends.
#include <cstdlib>
#include <string>

#include "update/update_checker.h"
#include "update/update_worker.h"
#include "update_client_exit.h"
#include "win32/win32_platform.h"

namespace {

// The port of "http://127.0.0.1:PORT"; 0 when there is none.
int DemoPlatformPort() {
  const char* url = std::getenv("LAUNCHER_DEMO_PLATFORM_URL");
  if (url == nullptr) return 0;
  const std::string text = url;
  const size_t colon = text.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
}

}  // namespace

// The client's two halves on one thread: the worker's check, then what the user-interface
// thread does with a verified download while the launcher is open.
int main() {
  launcher::platform::win32_backend::Win32Platform platform;
  const launcher::platform::Services services = platform.services();
  const launcher::UpdateChecker checker(services, "1.0", "127.0.0.1", DemoPlatformPort(),
                                        "/update/version.txt", "/update/launcher", "");
  const launcher::UpdateCheckReport report = checker.Check(launcher::UpdateScope::kDownload);
  if (report.download.empty()) return kUpdateClientPostedResultBase + report.result;
  // Ends the process once the script has started.
  launcher::UpdateWorker::ApplyResult(services, checker, report, true);
  return kUpdateClientPostedResultBase + launcher::UPD_SCRIPT_CREATE_FAILED;
}
