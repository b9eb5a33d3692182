#include "browser/web_address.h"

#include <algorithm>

namespace launcher {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

std::optional<uint16_t> DefaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return std::nullopt;
}

// Digits only, 1 to 65535.
std::optional<uint16_t> ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

bool IsUsableHost(std::string_view host) {
  return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

// An IPv6 literal, or a host a browser reads as IPv4: its last label (a final dot aside) is a
// number, decimal or "0x" hexadecimal, as in "127.0.0.1", "127.1" or "0x7f.1".
bool IsIpAddress(std::string_view host) {
  if (host.starts_with('[')) return true;
  if (host.ends_with('.')) host.remove_suffix(1);
  const std::string_view label = host.substr(host.rfind('.') + 1);
  if (label.starts_with("0x")) {
    return label.find_first_not_of("0123456789abcdef", 2) == std::string_view::npos;
  }
  return !label.empty() && label.find_first_not_of("0123456789") == std::string_view::npos;
}

// What a browser or the system's opener might read otherwise than we check it: controls,
// blanks, quotes, markup and the other characters an address may hold only percent-encoded,
// and every byte beyond ASCII.
bool HoldsOnlyAddressBytes(std::string_view address) {
  static constexpr std::string_view kUnsafe = " \"'<>\\^`{|}";
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte >= 0x7F || kUnsafe.find(c) != std::string_view::npos;
  });
}

}  // namespace

std::optional<WebAddress> ParseWebAddress(std::string_view address) {
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  WebAddress parsed;
  parsed.scheme = LowerAscii(address.substr(0, colon));
  const std::optional<uint16_t> default_port = DefaultPort(parsed.scheme);
  if (!default_port || address.substr(colon + 1, 2) != "//") return std::nullopt;
  // A browser ends the authority at a backslash too, for these schemes.
  std::string_view authority = address.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return std::nullopt;

  const size_t host_end = authority.front() == '[' ? authority.find(']') + 1 : authority.find(':');
  if (host_end == 0) return std::nullopt;  // an IPv6 literal without its closing bracket
  const std::string_view host = authority.substr(0, host_end);
  const std::string_view rest = host_end < authority.size() ? authority.substr(host_end) : "";
  if (!IsUsableHost(host)) return std::nullopt;
  parsed.host = LowerAscii(host);
  parsed.port = *default_port;
  if (!rest.empty()) {
    if (rest.front() != ':') return std::nullopt;
    if (rest.size() > 1) {
      const std::optional<uint16_t> port = ParsePort(rest.substr(1));
      if (!port) return std::nullopt;
      parsed.port = *port;
    }
  }
  return parsed;
}

bool IsBrowsableAddress(std::string_view address) {
  return HoldsOnlyAddressBytes(address) && ParseWebAddress(address).has_value();
}

// The scheme alone decides here: the bytes the system browser must not be handed are the
// engine's own business inside a view, where pages carry them in queries and paths.
bool IsLoadableAddress(std::string_view address) {
  return ParseWebAddress(address).has_value() || LowerAscii(address) == "about:blank";
}

std::optional<platform::TrustedHost> TrustedHostOf(std::string_view platform_address) {
  std::optional<WebAddress> parsed = ParseWebAddress(platform_address);
  if (!parsed) return std::nullopt;
  const bool ip_address = IsIpAddress(parsed->host);
  return platform::TrustedHost{.host = std::move(parsed->host),
                               .subdomains = !ip_address,
                               .allows_http = parsed->scheme == "http"};
}

bool IsTrustedDocument(std::string_view document_url, const platform::TrustedHost& trusted) {
  const std::optional<WebAddress> document = ParseWebAddress(document_url);
  if (!document || trusted.host.empty()) return false;
  if (document->scheme == "http" && !trusted.allows_http) return false;
  if (document->host == trusted.host) return true;
  const std::string suffix = "." + trusted.host;
  return trusted.subdomains && document->host.ends_with(suffix);
}

}  // namespace launcher
