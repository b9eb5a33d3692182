/*
 * Clears leftover update files by name alone: each file listed in the folder is matched against
 * the last components of the two configured addresses, whatever its content or age.
 */
#include "update/stale_downloads.h"

#include <algorithm>
#include <string_view>

#include "update/update_text.h"
#include "util/file_name.h"

namespace launcher {
namespace {

bool IsTick(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the name is a tick followed by `download`, and by nothing else unless `suffixed`.
bool IsTickAnd(std::string_view name, std::string_view download, bool suffixed) {
  // An empty name would be found at every position, so with `suffixed` even 7zip.dll would match.
  if (download.empty()) return false;
  // Later occurrences count too: for `download` "1" and name "111", only the match at index 2
  // leaves a tick, "11", and ends the name.
  for (size_t at = name.find(download); at != std::string_view::npos;
       at = name.find(download, at + 1)) {
    if (IsTick(name.substr(0, at)) && (suffixed || at + download.size() == name.size())) {
      return true;
    }
  }
  return false;
}

}  // namespace

void RemoveStaleDownloads(const platform::Services& services, const std::string& directory,
                          const GlobalSettings& settings) {
  if (directory.empty()) return;
  const std::string version = std::string(FileNameOf(settings.versionUrl));
  const std::string executable = std::string(FileNameOf(settings.exeUrl));
  for (const std::string& name : services.files.ListFiles(directory)) {
    if (IsTickAnd(name, version, false) || IsTickAnd(name, executable, true)) {
      services.files.Remove(services.files.Join(directory, name));
    }
  }
}

}  // namespace launcher
