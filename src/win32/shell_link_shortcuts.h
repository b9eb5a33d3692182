#pragma once

#include "platform/shortcuts.h"

namespace launcher::platform::win32_backend {

// .lnk files through the Shell's link object (IShellLinkW and IPersistFile), with COM
// initialised around each call.
class ShellLinkShortcuts : public Shortcuts {
 public:
  std::optional<std::string> DesktopDirectory() override;
  std::string Extension() const override { return ".lnk"; }
  std::vector<std::string> List(const std::string& directory, size_t limit) override;
  std::optional<std::string> ResolveTarget(const std::string& shortcut) override;
  bool Create(const std::string& target, const std::string& shortcut,
              const std::string* icon) override;
};

}  // namespace launcher::platform::win32_backend
