#pragma once

#include "platform/message_box.h"

namespace launcher::platform::linux_backend {

// A GTK message dialog, shown from the user-interface thread. The message also goes to
// stderr, so it is seen without a display; with no display the box answers as if closed.
class GtkMessageBoxes : public MessageBoxes {
 public:
  int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

}  // namespace launcher::platform::linux_backend
