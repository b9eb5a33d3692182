#pragma once

#include <string>

#include "package/launcher_config.h"

namespace launcher::testing {

// The platform settings of the demo skin, whose secret the demo platform knows, asking the
// platform API at `urlplatform`.
GlobalSettings DemoPlatformSettings(std::string urlplatform);

// The demo skin's settings text (config/cg.txt) with every address and the port of the demo
// platform's usual port (8765) moved to `port`, where a platform of a test listens.
std::string WithDemoPlatformPort(std::string settings_text, int port);

}  // namespace launcher::testing
