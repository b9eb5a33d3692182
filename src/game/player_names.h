#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/ui_bound_request.h"
#include "platform/window_system.h"
#include "platform_api/platform_api_client.h"

namespace launcher {

// The player's and the server's names for the title bar, asked of the platform while the game
// window is already on screen: each request on a thread of its own, each answer (none when the
// request failed) handed to the user-interface thread as it comes.
class PlayerNameQueries {
 public:
  using Arrived = std::function<void(std::optional<std::string> name)>;

  // `api` has its server key taken from the game address; each request works on a copy of it.
  PlayerNameQueries(platform::WindowSystem& ui, const PlatformApiClient& api);

  void Start(Arrived user_name, Arrived server_name);
  // Waits until both answers are posted.
  void Finish();

 private:
  static void Ask(UiBoundRequest& request, PlatformApiClient& api,
                  std::optional<std::string> (PlatformApiClient::*query)(), Arrived arrived);

  PlatformApiClient user_api_;
  PlatformApiClient server_api_;
  UiBoundRequest user_request_;
  UiBoundRequest server_request_;
};

}  // namespace launcher
