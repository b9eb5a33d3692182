#pragma once

#include "platform/shortcuts.h"

namespace launcher::platform::linux_backend {

// Desktop entry files in the XDG desktop folder.
class XdgShortcuts : public Shortcuts {
 public:
  // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop; nothing when that folder is missing
  // (the folder is never created).
  std::optional<std::string> DesktopDirectory() override;
  std::string Extension() const override { return ".desktop"; }
  std::vector<std::string> List(const std::string& directory, size_t limit) override;
  std::optional<std::string> ResolveTarget(const std::string& shortcut) override;
  // Written beside the final name and renamed over it, so a reader never sees half a file.
  bool Create(const std::string& target, const std::string& shortcut,
              const std::string* icon) override;
};

}  // namespace launcher::platform::linux_backend
