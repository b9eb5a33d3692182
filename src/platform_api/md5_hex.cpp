/*
 * Hashes the bytes of a text and spells the digest as hexadecimal, two digits for each byte.
 */
#include "platform_api/md5_hex.h"

#include <cstdint>
#include <span>

namespace launcher {

std::string Md5Hex(platform::Md5& md5, std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto digest =
      md5.Digest(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (uint8_t byte : digest) {
    // High half first, so the byte 0x0A gives "0a".
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

}  // namespace launcher
