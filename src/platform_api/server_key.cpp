/*
 * Cuts the text between the first "skey=" and the next "&" out of an address.
 */
#include "platform_api/server_key.h"

namespace launcher {

ServerKeyExtraction ExtractServerKey(std::string_view game_address, GlobalSettings& settings,
                                     std::string& raw_server_key) {
  static constexpr std::string_view kMarker = "skey=";
  // Cleared before any return, so a failed extraction leaves no key from an earlier address.
  raw_server_key.clear();
  const size_t marker = game_address.find(kMarker);
  if (marker == std::string_view::npos) return ServerKeyExtraction::kNoKey;
  const size_t end = game_address.find('&', marker);
  if (end == std::string_view::npos) return ServerKeyExtraction::kNoKey;
  const size_t begin = marker + kMarker.size();
  // "?skey=12&x=1" gives "12" and the setting "s12"; "skey=&" gives an empty value, which still
  // counts as taken.
  const std::string_view value = game_address.substr(begin, end - begin);
  if (value.size() > kMaxServerKeyBytes) return ServerKeyExtraction::kTooLong;
  settings.skey = "s" + std::string(value);
  raw_server_key = value;
  return ServerKeyExtraction::kTaken;
}

}  // namespace launcher
