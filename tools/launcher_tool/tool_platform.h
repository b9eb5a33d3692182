#pragma once

#include <optional>
#include <string>

#include "linux/console_message_boxes.h"
#include "linux/linux_platform.h"
#include "linux/posix_file_system.h"

namespace launcher::tool {

// The files of a packed client the tool acts for: the client's executable stands where the
// running program's would, so that an update the tool installs replaces the client.
class ClientFileSystem final : public platform::linux_backend::PosixFileSystem {
 public:
  explicit ClientFileSystem(std::string executable) : executable_(std::move(executable)) {}
  std::string ExecutablePath() override { return executable_; }

 private:
  std::string executable_;
};

// The Linux services for the publisher's tool, which never opens a window: a message the
// client would show in a box is printed as "caption: text" to stderr and answered with OK.
class ToolPlatform {
 public:
  ToolPlatform() = default;
  // Acts as the client at this absolute path would.
  explicit ToolPlatform(std::string client_executable)
      : client_files_(std::in_place, std::move(client_executable)) {}
  ToolPlatform(const ToolPlatform&) = delete;
  ToolPlatform& operator=(const ToolPlatform&) = delete;

  platform::Services services();

 private:
  platform::linux_backend::LinuxPlatform linux_;
  platform::linux_backend::ConsoleMessageBoxes messages_;
  std::optional<ClientFileSystem> client_files_;
};

}  // namespace launcher::tool
