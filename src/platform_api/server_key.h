#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "package/launcher_config.h"

namespace launcher {

enum class ServerKeyExtraction {
  kNoKey,    // no "skey=" with an "&" behind it: the skey setting keeps its configured value
  kTaken,    // the skey setting is "s" + value and the raw server key is the value
  kTooLong,  // the value does not fit the skey setting: nothing taken, requests are refused
};

// The longest value the skey setting can hold behind its "s".
inline constexpr size_t kMaxServerKeyBytes = 253;

// Takes the server key out of a game address into the skey setting and the caller's raw
// server key, which is cleared first. Only a value followed by an "&" counts, so one at the
// very end of the address is not taken.
ServerKeyExtraction ExtractServerKey(std::string_view game_address, GlobalSettings& settings,
                                     std::string& raw_server_key);

}  // namespace launcher
