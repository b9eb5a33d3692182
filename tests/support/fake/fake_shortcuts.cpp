/*
 * Keeps shortcuts in a vector of path and target pairs, searched from the front, so listing
 * follows the order of adding. Create logs the request and then stores through AddShortcut, the
 * same way a test sets up files, and ResolveTarget and List read that vector.
 */
#include "support/fake/fake_shortcuts.h"

#include <algorithm>

namespace launcher::platform::fake {

namespace {

// Either slash counts as a separator, and the last one is dropped with the name: "/a/b.lnk" gives
// "/a", while "b.lnk" gives an empty string.
std::string ParentOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

}  // namespace

std::vector<std::string> FakeShortcuts::List(const std::string& directory, size_t limit) {
  listed_directories_.push_back(directory);
  std::vector<std::string> paths;
  for (const auto& [path, target] : files_) {
    // Only matches count towards the limit; a limit of 0 returns nothing, though the directory has
    // been logged.
    if (paths.size() >= limit) break;
    if (ParentOf(path) == directory && path.ends_with(extension_)) paths.push_back(path);
  }
  return paths;
}

std::optional<std::string> FakeShortcuts::ResolveTarget(const std::string& shortcut) {
  const auto file = std::find_if(files_.begin(), files_.end(),
                                 [&](const auto& entry) { return entry.first == shortcut; });
  if (file == files_.end()) return std::nullopt;
  return file->second;
}

bool FakeShortcuts::Create(const std::string& target, const std::string& shortcut,
                           const std::string* icon) {
  created_.push_back({target, shortcut, icon ? std::optional(*icon) : std::nullopt});
  // A scripted failure leaves its request in created() but no file behind.
  if (!create_result_) return false;
  AddShortcut(shortcut, target);
  return true;
}

void FakeShortcuts::AddShortcut(const std::string& path, std::optional<std::string> target) {
  const auto file = std::find_if(files_.begin(), files_.end(),
                                 [&](const auto& entry) { return entry.first == path; });
  if (file != files_.end()) {
    file->second = std::move(target);
  } else {
    files_.emplace_back(path, std::move(target));
  }
}

}  // namespace launcher::platform::fake
