#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "package/launcher_config.h"
#include "platform/services.h"

namespace launcher::tool {

// How far the client's own start-up steps got on an executable.
enum class ClientStage {
  kNoPackage,  // the executable could not be opened or carries no readable package
  kNoIni,      // config/cg.txt is missing or cannot be loaded
  kNotParsed,  // the settings do not parse (linkCount below 1)
  kParsed,
};

struct PackagedClient {
  std::unique_ptr<LauncherConfig> config;  // set whenever the package opened
  ClientStage stage = ClientStage::kNoPackage;
  std::string error;  // one line for the publisher when stage is not kParsed
};

// Opens the package appended to the executable at `path` exactly as the client does at start
// (open the package, load config/cg.txt, parse the settings), stopping at the first failing
// step. The client's own messages go to services.messages.
PackagedClient LoadPackagedClient(const std::string& path, platform::Services& services);

// The same, for commands that need the whole record: the configuration when every step
// succeeded, else nothing after "launcher-tool COMMAND: what failed" on stderr.
std::unique_ptr<LauncherConfig> OpenPackagedClient(std::string_view command,
                                                   const std::string& path,
                                                   platform::Services& services);

}  // namespace launcher::tool
