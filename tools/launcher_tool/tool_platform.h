#pragma once

#include "platform/linux/console_message_boxes.h"
#include "platform/linux/linux_platform.h"

namespace launcher::tool {

// The Linux services for the publisher's tool, which never opens a window: a message the
// client would show in a box is printed as "caption: text" to stderr and answered with OK.
class ToolPlatform {
 public:
  ToolPlatform() = default;
  ToolPlatform(const ToolPlatform&) = delete;
  ToolPlatform& operator=(const ToolPlatform&) = delete;

  platform::Services services();

 private:
  platform::linux_backend::LinuxPlatform linux_;
  platform::linux_backend::ConsoleMessageBoxes messages_;
};

}  // namespace launcher::tool
