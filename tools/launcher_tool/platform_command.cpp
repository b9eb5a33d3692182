#include <json/json.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "json_output.h"
#include "packaged_client.h"
#include "platform_api/platform_api_client.h"
#include "tool_platform.h"

namespace launcher::tool {
namespace {

// Passes every request on to the real client and remembers its address.
class RecordingHttpClient : public platform::HttpClient {
 public:
  explicit RecordingHttpClient(platform::HttpClient& real) : real_(real) {}

  platform::HttpResult Get(const platform::HttpRequest& request,
                           platform::HttpBodySink& sink) override {
    urls_.push_back(request.url);
    return real_.Get(request, sink);
  }
  const std::vector<std::string>& urls() const { return urls_; }

 private:
  platform::HttpClient& real_;
  std::vector<std::string> urls_;
};

// The result, or null; why there is none goes to stderr for the publisher.
Json::Value ResultToJson(const char* request, const std::optional<std::string>& result,
                         const PlatformApiClient& client) {
  if (result) return *result;
  std::fprintf(stderr, "launcher-tool platform: %s: %s\n", request, client.LastFailure().c_str());
  return Json::Value::nullSingleton();
}

}  // namespace

int RunPlatform(Arguments arguments) {
  if (arguments.size() != 2) {
    std::fputs("usage: launcher-tool platform OUT GAME_ADDRESS\n", stderr);
    return 2;
  }
  ToolPlatform platform;
  const platform::Services base = platform.services();
  RecordingHttpClient http(base.http);
  platform::Services services = platform::WithParts(base, http);
  const std::unique_ptr<LauncherConfig> config =
      OpenPackagedClient("platform", arguments[0], services);
  if (!config) return 1;

  // The game window's order: the key from the address, then its two requests, then the GM
  // chat window's.
  PlatformApiClient client(services, config->GetSettings());
  client.ExtractServerKey(arguments[1]);
  Json::Value report(Json::objectValue);
  report["userName"] = ResultToJson("user name", client.QueryUserName(), client);
  report["serverName"] = ResultToJson("server name", client.QueryServerName(), client);
  report["chatAddress"] = ResultToJson("chat address", client.QueryGsChatAddress(), client);
  report["skey"] = config->GetSettings().skey;
  report["requests"] = Json::Value(Json::arrayValue);
  for (const std::string& url : http.urls()) report["requests"].append(url);

  return PrintJson(report, JsonLayout::kOneLine) ? 0 : 1;
}

}  // namespace launcher::tool
