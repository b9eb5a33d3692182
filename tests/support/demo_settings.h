#pragma once

#include <string>

#include "package/launcher_config.h"

namespace launcher::testing {

// The platform settings of the demo skin, whose secret the demo platform knows, asking the
// platform API at `urlplatform`.
GlobalSettings DemoPlatformSettings(std::string urlplatform);

}  // namespace launcher::testing
