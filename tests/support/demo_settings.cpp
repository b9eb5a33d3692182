#include "support/demo_settings.h"

#include <utility>

namespace launcher::testing {

GlobalSettings DemoPlatformSettings(std::string urlplatform) {
  GlobalSettings settings;
  settings.urlplatform = std::move(urlplatform);
  settings.platform = "demo";
  settings.gkey = "g1";
  settings.skey = "s1";
  settings.sign = "demo-secret";
  return settings;
}

}  // namespace launcher::testing
