/*
 * Writes a starter skin: a generated configuration text and a set of built-in pictures. The target
 * is checked before anything is created, then its config folder is made, since the configuration
 * goes there, and the files follow one by one until the first failure.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "commands.h"
#include "launcher_tool/starter_skin.h"
#include "starter_files.h"
#include "tool_files.h"

namespace launcher::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "new-skin";

// A skin is written only where it replaces nothing.
bool IsNewOrEmptyFolder(const fs::path& folder) {
  std::error_code error;
  // The link itself is examined, so a dangling symbolic link counts as existing and is then
  // refused below, as it leads to no folder.
  if (!fs::exists(fs::symlink_status(folder, error))) return true;
  // With an error code given, is_empty answers false on failure, so a folder that cannot be listed
  // is refused too.
  return fs::is_directory(folder, error) && fs::is_empty(folder, error);
}

bool WriteSkinFile(const fs::path& folder, std::string_view name, const void* data, size_t size,
                   std::string* error) {
  return WriteFile((folder / name).string(), data, size, 0644, true, error);
}

}  // namespace

int RunNewSkin(Arguments arguments) {
  if (arguments.size() != 1) {
    std::fputs("usage: launcher-tool new-skin DIR\n", stderr);
    return 2;
  }
  const fs::path folder = arguments[0];
  if (!IsNewOrEmptyFolder(folder)) {
    return Fail(kCommand, folder.string() +
                              " is not an empty folder: a new skin is written only into a new or "
                              "empty one, so nothing was written");
  }
  std::error_code created;
  // Creates the skin folder as well when it is new.
  fs::create_directories(folder / "config", created);
  if (created) {
    return Fail(kCommand,
                "cannot create " + (folder / "config").string() + ": " + created.message());
  }
  std::string error;
  const std::string settings = StarterConfigText(StarterSettings(), SkinReference());
  if (!WriteSkinFile(folder, "config/cg.txt", settings.data(), settings.size(), &error)) {
    return Fail(kCommand, error);
  }
  for (const StarterFile& picture : StarterPictures()) {
    if (!WriteSkinFile(folder, picture.name, picture.bytes.data(), picture.bytes.size(), &error)) {
      return Fail(kCommand, error);
    }
  }
  std::printf(
      "%s: a new skin (config/cg.txt and the demo skin's pictures); edit it, then "
      "launcher-tool pack CLIENT %s -o OUT\n",
      folder.c_str(), folder.c_str());
  return 0;
}

}  // namespace launcher::tool
