#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "package/launcher_config.h"
#include "platform/services.h"
#include "platform/window_system.h"
#include "update/update_checker.h"

namespace launcher {

// The client's update check, on a thread of its own that this object owns and joins. The
// thread only checks, downloads and verifies; its report comes back through the
// user-interface thread's mailbox, and there a verified download is swapped in and the
// process ends, while `may_install` allows it (the launcher is still open). Once it does not
// (a game runs), the download is removed and nothing is installed: the next start's check
// brings it again.
class UpdateWorker {
 public:
  UpdateWorker(const platform::Services& services, platform::WindowSystem& ui,
               std::function<bool()> may_install);
  ~UpdateWorker();
  UpdateWorker(const UpdateWorker&) = delete;
  UpdateWorker& operator=(const UpdateWorker&) = delete;

  // Starts the check on a copy of the settings, once; later calls do nothing.
  void Start(const GlobalSettings& settings);
  // Waits for the thread to end; its report may still wait in the mailbox.
  void Join();

  // What the user-interface thread does with a finished check.
  static void ApplyResult(const platform::Services& services, const UpdateChecker& checker,
                          UpdateCheckReport report, bool may_install);

 private:
  platform::Services services_;
  platform::WindowSystem& ui_;
  std::function<bool()> may_install_;
  std::thread thread_;
  bool started_ = false;
};

}  // namespace launcher
