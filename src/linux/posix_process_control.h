#pragma once

#include "platform/processes.h"

namespace launcher::platform::linux_backend {

class PosixProcessControl : public ProcessControl {
 public:
  // Started programs are detached: their own session, reaped by init, never by us.
  bool Start(const CommandLine& command, const StartOptions& options) override;
  void Exit(int code) override;
  void StartDetachedThread(std::function<void()> work) override;
  uint32_t TickCount() override;
};

}  // namespace launcher::platform::linux_backend
