#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace launcher::platform {

// Desktop shortcuts: .lnk files on Windows, desktop entries on Linux.
class Shortcuts {
 public:
  virtual ~Shortcuts() = default;
  // The user's desktop folder, or nothing when it cannot be found.
  virtual std::optional<std::string> DesktopDirectory() = 0;
  // The file-name ending of a shortcut file, dot included (".lnk", ".desktop").
  virtual std::string Extension() const = 0;
  // Full paths of the shortcut files in the folder, in listing order, at most `limit`.
  virtual std::vector<std::string> List(const std::string& directory, size_t limit) = 0;
  // The stored target of a shortcut file, unresolved; nothing when it cannot be read.
  virtual std::optional<std::string> ResolveTarget(const std::string& shortcut) = 0;
  // Writes (or replaces) a shortcut holding only its target and, when given, its icon.
  virtual bool Create(const std::string& target, const std::string& shortcut,
                      const std::string* icon) = 0;
};

}  // namespace launcher::platform
