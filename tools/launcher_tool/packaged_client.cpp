/*
 * Takes a packaged executable through opening, loading and parsing, and records how far it got.
 * The second function wraps the first for callers that cannot use a partial result: it prints the
 * recorded error and drops the configuration.
 */
#include "packaged_client.h"

#include <cstdio>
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
  // The stage is set ahead of each step to what its failure would mean, so an early return already
  // carries the right one: a failed LoadIni leaves kNoIni, with the configuration still set.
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

std::unique_ptr<LauncherConfig> OpenPackagedClient(std::string_view command,
                                                   const std::string& path,
                                                   platform::Services& services) {
  PackagedClient client = LoadPackagedClient(path, services);
  if (client.stage == ClientStage::kParsed) return std::move(client.config);
  std::fprintf(stderr, "launcher-tool %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               client.error.c_str());
  return nullptr;
}

}  // namespace launcher::tool
