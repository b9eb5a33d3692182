#pragma once

#include <mutex>
#include <vector>

#include "platform/processes.h"

namespace launcher::platform::fake {

// Records starts and exits instead of doing them; detached work runs at once on the caller's
// thread, so a test sees its effects when the call returns.
class FakeProcessControl : public ProcessControl {
 public:
  struct StartedProcess {
    CommandLine command;
    StartOptions options;
  };

  bool Start(const CommandLine& command, const StartOptions& options) override;
  void Exit(int code) override;
  void StartDetachedThread(std::function<void()> work) override;
  uint32_t TickCount() override;

  void set_start_result(bool result);
  void set_tick_count(uint32_t ticks);

  std::vector<StartedProcess> starts() const;
  std::vector<int> exits() const;
  int detached_threads() const;

 private:
  mutable std::mutex mutex_;
  bool start_result_ = true;
  uint32_t tick_count_ = 1000;
  std::vector<StartedProcess> starts_;
  std::vector<int> exits_;
  int detached_threads_ = 0;
};

}  // namespace launcher::platform::fake
