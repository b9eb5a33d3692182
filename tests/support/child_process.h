#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launcher::testing {

struct ChildOptions {
  std::vector<std::string> argv = {};
  // Set (or, when the value is nothing, removed) on top of this process's environment.
  std::map<std::string, std::optional<std::string>> environment = {};
  std::string directory = {};    // empty: this process's working directory
  std::string stdout_path = {};  // empty: /dev/null
  std::string stderr_path = {};  // empty: /dev/null
};

// One real process, killed at the end of its life when it is still running.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The wait status once the process has ended within the time, else nothing.
  std::optional<int> Wait(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct ChildResult {
  std::optional<int> exit_code;  // nothing when the process did not exit normally in time
  std::string out;
  std::string err;
};

// Runs a process to its end (killing it after `limit`), its output gathered in files of a
// scratch folder of its own.
ChildResult RunChild(ChildOptions options, std::chrono::milliseconds limit);

}  // namespace launcher::testing
