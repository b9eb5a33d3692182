// Arbitrary bytes as each platform reply and as the game address the server key comes from;
// no reply yields more than its limit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_require.h"
#include "package/launcher_config.h"
#include "platform_api/reply_reader.h"
#include "platform_api/server_key.h"

namespace {

// An absent value passes, so a refused reply is as acceptable as a short one.
void RequireAtMost(const std::optional<std::string>& value, size_t limit) {
  FUZZ_REQUIRE(!value || value->size() <= limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RequireAtMost(launcher::ReadUserName(text), 255);
  RequireAtMost(launcher::ReadServerName(text), 254);
  const std::optional<std::string> chat = launcher::ReadGsChatAddress(text);
  RequireAtMost(chat, 254);
  // An address that is returned at all must hold text: a reply without one has to give nullopt,
  // not an empty string.
  FUZZ_REQUIRE(!chat || !chat->empty());
  launcher::GlobalSettings settings;
  const std::string configured = settings.skey;
  // Starting from a non-empty value shows that the two refusing outcomes clear the output; an
  // initially empty string could not.
  std::string raw_server_key = "stale";
  switch (launcher::ExtractServerKey(text, settings, raw_server_key)) {
    case launcher::ServerKeyExtraction::kTaken:
      FUZZ_REQUIRE(raw_server_key.size() <= launcher::kMaxServerKeyBytes);
      FUZZ_REQUIRE(settings.skey == "s" + raw_server_key);
      // The key has to be closed by "&": "abc" is taken only where the text holds "skey=abc&", and
      // the setting then becomes "sabc".
      FUZZ_REQUIRE(text.find("skey=" + raw_server_key + "&") != std::string_view::npos);
      break;
    case launcher::ServerKeyExtraction::kNoKey:
    case launcher::ServerKeyExtraction::kTooLong:
      FUZZ_REQUIRE(raw_server_key.empty() && settings.skey == configured);
      break;
  }
  return 0;
}
