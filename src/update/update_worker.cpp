#include "update/update_worker.h"

#include <system_error>
#include <utility>

namespace launcher {

UpdateWorker::UpdateWorker(const platform::Services& services, platform::WindowSystem& ui,
                           std::function<bool()> may_install)
    : services_(services), ui_(ui), may_install_(std::move(may_install)) {}

UpdateWorker::~UpdateWorker() { Join(); }

void UpdateWorker::Start(const GlobalSettings& settings) {
  if (started_) return;
  started_ = true;
  // The posted report owns what it needs: it may run after this object is gone, and the
  // mailbox drops it when no loop runs any more.
  auto checker = std::make_shared<const UpdateChecker>(services_, settings);
  auto work = [services = services_, &ui = ui_, may_install = may_install_, checker] {
    UpdateCheckReport report = checker->Check(UpdateScope::kDownload);
    ui.PostToUiThread([services, may_install, checker, report = std::move(report)] {
      ApplyResult(services, *checker, report, may_install && may_install());
    });
  };
  try {
    thread_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
    // No thread to be had: no check this time, as a failed background step is silent.
  }
}

void UpdateWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

void UpdateWorker::ApplyResult(const platform::Services& services, const UpdateChecker& checker,
                               UpdateCheckReport report, bool may_install) {
  // Every other result changes nothing in the windows.
  if (report.download.empty()) return;
  if (!may_install) {
    checker.Discard(report);
    return;
  }
  checker.Install(report);
  if (report.replacement_started) services.processes.Exit(0);
}

}  // namespace launcher
