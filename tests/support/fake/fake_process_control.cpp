/*
 * Keeps starts, exits and the thread count under one mutex, and answers Start and TickCount from
 * values the test sets. The clock moves only through set_tick_count.
 */
#include "support/fake/fake_process_control.h"

namespace launcher::platform::fake {

bool FakeProcessControl::Start(const CommandLine& command, const StartOptions& options) {
  std::lock_guard lock(mutex_);
  // Recorded whatever the scripted result, so a failed start shows in starts() too.
  starts_.push_back({command, options});
  return start_result_;
}

void FakeProcessControl::Exit(int code) {
  std::lock_guard lock(mutex_);
  // Control returns to the caller, so code after an exit still runs in a test.
  exits_.push_back(code);
}

void FakeProcessControl::StartDetachedThread(std::function<void()> work) {
  {
    // The lock covers only the count: work that calls Start or Exit would otherwise lock the same
    // non-recursive mutex again on this thread.
    std::lock_guard lock(mutex_);
    ++detached_threads_;
  }
  work();
}

uint32_t FakeProcessControl::TickCount() {
  std::lock_guard lock(mutex_);
  return tick_count_;
}

void FakeProcessControl::set_start_result(bool result) {
  std::lock_guard lock(mutex_);
  start_result_ = result;
}

void FakeProcessControl::set_tick_count(uint32_t ticks) {
  std::lock_guard lock(mutex_);
  tick_count_ = ticks;
}

std::vector<FakeProcessControl::StartedProcess> FakeProcessControl::starts() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

std::vector<int> FakeProcessControl::exits() const {
  std::lock_guard lock(mutex_);
  return exits_;
}

int FakeProcessControl::detached_threads() const {
  std::lock_guard lock(mutex_);
  return detached_threads_;
}

}  // namespace launcher::platform::fake
