// The client's update check on its own, for the update flow test: started in a folder of its
// own, it asks the demo platform (LAUNCHER_DEMO_PLATFORM_URL) for a version newer than 1.0 and,
// when one is published and signed by its own publisher, installs it and ends.
#include <cstdlib>
#include <string>

#include "win32/win32_platform.h"
#include "update/update_checker.h"
#include "update_client_exit.h"

namespace {

class ResultRecorder : public launcher::UpdateNotifyTarget {
 public:
  void PostUpdateResult(int code, const launcher::UpdateChecker*) override { code_ = code; }
  int code() const { return code_; }

 private:
  int code_ = -1;
};

// The port of "http://127.0.0.1:PORT"; 0 when there is none.
int DemoPlatformPort() {
  const char* url = std::getenv("LAUNCHER_DEMO_PLATFORM_URL");
  if (url == nullptr) return 0;
  const std::string text = url;
  const size_t colon = text.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
}

}  // namespace

int main() {
  launcher::platform::win32_backend::Win32Platform platform;
  const launcher::platform::Services services = platform.services();
  ResultRecorder recorder;
  const launcher::UpdateChecker checker(services, &recorder, "1.0", "127.0.0.1", DemoPlatformPort(),
                                        "/update/version.txt", "/update/launcher", "");
  launcher::UpdateThreadProc(checker);
  return kUpdateClientPostedResultBase + recorder.code();
}
