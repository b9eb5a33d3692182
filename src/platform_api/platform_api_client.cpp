/*
 * Answers questions to the web API through one pipeline: build the address from the settings,
 * fetch it, let a reader pick the value out of the body. The queries differ in builder, failure
 * text and reader but share Request, which stops at the first step that yields nothing and records
 * why. ExtractServerKey comes before the queries that should use the address's key, since they
 * read the skey setting or the raw key it leaves behind.
 */
#include "platform_api/platform_api_client.h"

#include <utility>

#include "platform_api/fetch_text.h"
#include "platform_api/query_address.h"
#include "platform_api/reply_reader.h"
#include "platform_api/server_key.h"

namespace launcher {

PlatformApiClient::PlatformApiClient(platform::Services& services, GlobalSettings& settings)
    : services_(services), settings_(settings) {}

void PlatformApiClient::ExtractServerKey(std::string_view game_address) {
  // Set anew on each call, so a later address whose key fits, or that has none, lifts the refusal.
  server_key_too_long_ = launcher::ExtractServerKey(game_address, settings_, server_key_raw_) ==
                         ServerKeyExtraction::kTooLong;
}

std::optional<std::string> PlatformApiClient::QueryUserName() {
  return Request(BuildSignedQuery(settings_, SignedQueryType::kUserName, services_.md5),
                 "访问用户名url失败", ReadUserName);
}

std::optional<std::string> PlatformApiClient::QueryServerName() {
  return Request(BuildServerNameQuery(settings_, server_key_raw_), "访问当前服务器名失败",
                 ReadServerName);
}

std::optional<std::string> PlatformApiClient::QueryGsChatAddress() {
  return Request(BuildSignedQuery(settings_, SignedQueryType::kGsChatAddress, services_.md5),
                 "获取GS聊天接口", ReadGsChatAddress);
}

std::optional<std::string> PlatformApiClient::Request(const std::optional<std::string>& address,
                                                      std::string_view failure_text,
                                                      ReplyReader read) {
  // Any request would go out for the wrong server, or for a cut one.
  if (server_key_too_long_) {
    return Fail("the game address's skey is longer than " + std::to_string(kMaxServerKeyBytes) +
                " bytes");
  }
  if (!address) {
    // One byte of the buffer belongs to the terminator, so 249 bytes is the longest query let
    // through.
    return Fail("the query is longer than " + std::to_string(kQueryBufferBytes - 1) + " bytes");
  }
  FetchResult fetch = FetchText(services_.http, *address, failure_text);
  // The fetch has already worded the reason; for a bad status it is failure_text.
  if (fetch.outcome != FetchOutcome::kBody) return Fail(std::move(fetch.failure));
  auto result = read(fetch.body);
  if (!result) return Fail("the reply holds no usable value");
  last_failure_.clear();
  return result;
}

std::optional<std::string> PlatformApiClient::Fail(std::string reason) {
  last_failure_ = std::move(reason);
  return std::nullopt;
}

}  // namespace launcher
