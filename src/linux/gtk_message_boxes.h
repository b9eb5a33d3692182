#pragma once

#include "platform/message_box.h"

typedef struct _GtkWindow GtkWindow;

namespace launcher::platform::linux_backend {

// A GTK message dialog, shown from the user-interface thread. The message also goes to
// stderr, so it is seen without a display; with no display the box answers as if closed.
class GtkMessageBoxes : public MessageBoxes {
 public:
  int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

// The box of GtkMessageBoxes, modal for `owner` and kept above it when one is given. Flags and
// answer keep their Win32 numbers.
int ShowMessageDialog(GtkWindow* owner, std::string_view text, std::string_view caption,
                      unsigned flags);

}  // namespace launcher::platform::linux_backend
