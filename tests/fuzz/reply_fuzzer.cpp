// Arbitrary bytes as each platform reply and as the game address the server key comes from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/launcher_config.h"
#include "platform_api/reply_reader.h"
#include "platform_api/server_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  launcher::ReadUserName(text);
  launcher::ReadServerName(text);
  launcher::ReadGsChatAddress(text);
  launcher::GlobalSettings settings;
  std::string raw_server_key;
  launcher::ExtractServerKey(text, settings, raw_server_key);
  return 0;
}
