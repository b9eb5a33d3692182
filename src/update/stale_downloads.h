#pragma once

#include <string>

#include "package/launcher_config.h"
#include "platform/services.h"

namespace launcher {

// Removes from the folder what update runs that ended early left there: files named after a
// run's tick (a signed decimal number) followed by the last path component of the version
// file's address, or by that of the executable's address and maybe a companion's suffix.
void RemoveStaleDownloads(const platform::Services& services, const std::string& directory,
                          const GlobalSettings& settings);

}  // namespace launcher
