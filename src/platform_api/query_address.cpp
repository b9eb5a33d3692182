#include "platform_api/query_address.h"

#include "platform_api/md5_hex.h"

namespace launcher {
namespace {

std::optional<std::string> FitBuffer(std::string text) {
  if (text.size() >= kQueryBufferBytes) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> BuildSignedQuery(const GlobalSettings& settings, SignedQueryType type,
                                            platform::Md5& md5) {
  const std::string digit = std::to_string(static_cast<int>(type));
  const auto digest_input =
      FitBuffer(settings.platform + settings.gkey + settings.skey + digit + "#" + settings.sign);
  if (!digest_input) return std::nullopt;
  return FitBuffer(settings.urlplatform + "?platform=" + settings.platform +
                   "&gkey=" + settings.gkey + "&skey=" + settings.skey + "&type=" + digit +
                   "&sign=" + Md5Hex(md5, *digest_input));
}

std::optional<std::string> BuildServerNameQuery(const GlobalSettings& settings,
                                                std::string_view raw_server_key) {
  return FitBuffer(settings.urlplatform + std::string(raw_server_key));
}

}  // namespace launcher
