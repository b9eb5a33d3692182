#pragma once

#include "platform/processes.h"

namespace launcher::platform::win32_backend {

class Win32ProcessControl : public ProcessControl {
 public:
  // CreateProcessW with the quoted command line; a hidden start hides the console window of
  // a console program (a batch script runs in one).
  bool Start(const CommandLine& command, const StartOptions& options) override;
  void Exit(int code) override;
  void StartDetachedThread(std::function<void()> work) override;
  uint32_t TickCount() override;
};

}  // namespace launcher::platform::win32_backend
