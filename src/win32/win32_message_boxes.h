#pragma once

#include "platform/message_box.h"

namespace launcher::platform::win32_backend {

// MessageBoxW with no owner, the text, caption and flags as given.
class Win32MessageBoxes : public MessageBoxes {
 public:
  int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

}  // namespace launcher::platform::win32_backend
