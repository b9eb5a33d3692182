#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/shortcuts.h"

namespace launcher::platform::fake {

// An in-memory desktop: shortcut files with their targets, listed in the order they were
// added (a replaced file keeps its place).
class FakeShortcuts : public Shortcuts {
 public:
  struct CreatedShortcut {
    std::string target;
    std::string shortcut;
    std::optional<std::string> icon;
  };

  std::optional<std::string> DesktopDirectory() override { return desktop_directory_; }
  std::string Extension() const override { return extension_; }
  std::vector<std::string> List(const std::string& directory, size_t limit) override;
  std::optional<std::string> ResolveTarget(const std::string& shortcut) override;
  bool Create(const std::string& target, const std::string& shortcut,
              const std::string* icon) override;

  void set_desktop_directory(std::optional<std::string> directory) {
    desktop_directory_ = std::move(directory);
  }
  void set_extension(std::string extension) { extension_ = std::move(extension); }
  void set_create_result(bool result) { create_result_ = result; }
  // A shortcut file on the desktop; without a target it is one that cannot be read.
  void AddShortcut(const std::string& path, std::optional<std::string> target);

  // (path, target) of every shortcut file, in listing order.
  const std::vector<std::pair<std::string, std::optional<std::string>>>& files() const {
    return files_;
  }
  const std::vector<CreatedShortcut>& created() const { return created_; }
  // The directories List was asked for, in order.
  const std::vector<std::string>& listed_directories() const { return listed_directories_; }

 private:
  std::optional<std::string> desktop_directory_ = "/home/player/Desktop";
  std::string extension_ = ".lnk";
  bool create_result_ = true;
  std::vector<std::pair<std::string, std::optional<std::string>>> files_;
  std::vector<CreatedShortcut> created_;
  std::vector<std::string> listed_directories_;
};

}  // namespace launcher::platform::fake
