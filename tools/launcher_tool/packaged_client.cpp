#include "packaged_client.h"

#include <utility>

namespace launcher::tool {

PackagedClient LoadPackagedClient(const std::string& path, platform::Services& services) {
  PackagedClient client;
  client.config = std::make_unique<LauncherConfig>(services);
  if (!client.config->OpenPackageAt(path)) {
    client.config.reset();
    client.error = path + ": no package can be opened in this executable";
    return client;
  }
  client.stage = ClientStage::kNoIni;
  if (!client.config->LoadIni("config/cg.txt")) {
    client.error = path + ": config/cg.txt is missing or cannot be loaded";
    return client;
  }
  client.stage = ClientStage::kNotParsed;
  if (!client.config->ParseSettings()) {
    client.error = path + ": config/cg.txt does not parse (linkCount is missing or below 1)";
    return client;
  }
  client.stage = ClientStage::kParsed;
  return client;
}

std::unique_ptr<LauncherConfig> OpenPackagedClient(const std::string& path,
                                                   platform::Services& services,
                                                   std::string* error) {
  PackagedClient client = LoadPackagedClient(path, services);
  if (client.stage == ClientStage::kParsed) return std::move(client.config);
  if (error != nullptr) *error = client.error;
  return nullptr;
}

}  // namespace launcher::tool
