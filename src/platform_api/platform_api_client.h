#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "package/launcher_config.h"
#include "platform/services.h"

namespace launcher {

// The game window's requests to the platform's web API. The server key extraction changes the
// process's skey setting for every later signed request; the raw server key stays here for the
// server-name request. Requests block until the reply is read and never report failure beyond
// giving no result; LastFailure says why, for the publisher's tool.
class PlatformApiClient {
 public:
  PlatformApiClient(platform::Services& services, GlobalSettings& settings);

  void ExtractServerKey(std::string_view game_address);

  std::optional<std::string> QueryUserName();
  std::optional<std::string> QueryServerName();
  std::optional<std::string> QueryGsChatAddress();

  const std::string& ServerKeyRaw() const { return server_key_raw_; }
  // Why the last request gave no result; empty after one that gave a result.
  const std::string& LastFailure() const { return last_failure_; }

 private:
  using ReplyReader = std::optional<std::string> (*)(std::string_view body);

  std::optional<std::string> Request(const std::optional<std::string>& address,
                                     std::string_view failure_text, ReplyReader read);
  std::optional<std::string> Fail(std::string reason);

  platform::Services& services_;
  GlobalSettings& settings_;
  std::string server_key_raw_;
  bool server_key_too_long_ = false;
  std::string last_failure_;
};

}  // namespace launcher
