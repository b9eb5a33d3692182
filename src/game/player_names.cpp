/*
 * Asks for both names in parallel, giving each request its own client copy so that the two threads
 * never share one.
 */
#include "game/player_names.h"

#include <utility>

namespace launcher {

PlayerNameQueries::PlayerNameQueries(platform::WindowSystem& ui, const PlatformApiClient& api)
    : user_api_(api), server_api_(api), user_request_(ui), server_request_(ui) {}

void PlayerNameQueries::Start(Arrived user_name, Arrived server_name) {
  Ask(user_request_, user_api_, &PlatformApiClient::QueryUserName, std::move(user_name));
  Ask(server_request_, server_api_, &PlatformApiClient::QueryServerName, std::move(server_name));
}

void PlayerNameQueries::Finish() {
  user_request_.Finish();
  server_request_.Finish();
}

void PlayerNameQueries::Ask(UiBoundRequest& request, PlatformApiClient& api,
                            std::optional<std::string> (PlatformApiClient::*query)(),
                            Arrived arrived) {
  // The query runs on the request's thread, `arrived` later on the user-interface thread. `api` is
  // a member declared before the requests, so their destructors join the threads before it goes.
  request.Start([&api, query, arrived = std::move(arrived)]() -> UiBoundRequest::Answer {
    return [arrived, name = (api.*query)()] { arrived(name); };
  });
}

}  // namespace launcher
