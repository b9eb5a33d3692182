#pragma once

#include "platform/message_box.h"

namespace launcher::platform::linux_backend {

// Writes "caption: text" as one line to stderr and answers OK without asking: the message
// as a program without windows gives it.
class ConsoleMessageBoxes : public MessageBoxes {
 public:
  int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

void WriteMessageLine(std::string_view text, std::string_view caption);

}  // namespace launcher::platform::linux_backend
