/*
 * Builds the addresses of the API requests from the settings and percent-encodes the server key in
 * them. Both builders end in FitBuffer, so a caller gets a complete address or nothing. The signed
 * one also passes its digest input through FitBuffer, before anything is hashed.
 */
#include "platform_api/query_address.h"

#include "platform_api/md5_hex.h"

namespace launcher {
namespace {

std::optional<std::string> FitBuffer(std::string text) {
  // Equality is refused too, to leave room for the terminator: 249 bytes pass, 250 do not.
  if (text.size() >= kQueryBufferBytes) return std::nullopt;
  return text;
}

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // Where char is signed, a byte above 0x7F would be negative and shift to a negative index into
    // the digits.
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      encoded += c;
    } else {
      // A space (0x20) becomes "%20"; a multi-byte UTF-8 character gets one such group per byte.
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    }
  }
  return encoded;
}

std::optional<std::string> BuildSignedQuery(const GlobalSettings& settings, SignedQueryType type,
                                            platform::Md5& md5) {
  const std::string digit = std::to_string(static_cast<int>(type));
  const auto digest_input =
      FitBuffer(settings.platform + settings.gkey + settings.skey + digit + "#" + settings.sign);
  if (!digest_input) return std::nullopt;
  return FitBuffer(settings.urlplatform + "?platform=" + settings.platform +
                   "&gkey=" + settings.gkey + "&skey=" + PercentEncode(settings.skey) +
                   "&type=" + digit + "&sign=" + Md5Hex(md5, *digest_input));
}

std::optional<std::string> BuildServerNameQuery(const GlobalSettings& settings,
                                                std::string_view raw_server_key) {
  return FitBuffer(settings.urlplatform + PercentEncode(raw_server_key));
}

}  // namespace launcher
