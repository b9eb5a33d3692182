#pragma once

#include <functional>
#include <string>

#include "platform/command_line.h"

namespace launcher::platform {

struct StartOptions {
  bool hidden = false;         // no console window
  bool idle_priority = false;  // lowest scheduling class
};

class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  // Starts the command and does not wait for it; false when it could not be started.
  virtual bool Start(const CommandLine& command, const StartOptions& options) = 0;
  // Ends the whole process at once. The fake only records the call and returns.
  virtual void Exit(int code) = 0;
  // Runs the function on a new thread of its own that nobody joins.
  virtual void StartDetachedThread(std::function<void()> work) = 0;
  // Milliseconds since the system started, wrapping like a 32-bit counter.
  virtual uint32_t TickCount() = 0;
};

}  // namespace launcher::platform
