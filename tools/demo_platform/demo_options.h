#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct DemoOptions {
  int port = 8765;
  // The demo skin's signing secret.
  std::string secret = "demo-secret";
  std::string pages_dir;
  std::string update_version = "1.0";
  std::string update_exe;  // empty: the new executable is not published (404)
  std::string update_sig;  // empty: no signature is published (404)
  std::vector<std::pair<std::string, std::string>> faults;  // path, kind
  // The host named in the GM chat page's address; a name of it must lead to this server.
  std::string chat_host = "127.0.0.1";
};

// The options of the command line, or nothing with `error` saying what is wrong.
std::optional<DemoOptions> ParseDemoOptions(const std::vector<std::string>& words,
                                            const std::string& default_pages_dir,
                                            std::string& error);

extern const char kDemoUsage[];

}  // namespace demo
