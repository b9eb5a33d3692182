#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The parts of an absolute http or https address that decide where it leads.
struct WebAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; an IPv6 literal keeps its brackets
  uint16_t port = 0;   // the scheme's default when the address names none
};

// An absolute http or https address (scheme in any case) with a host and, when it names one,
// a port from 1 to 65535; nothing for a relative address, another scheme or a broken one.
std::optional<WebAddress> ParseWebAddress(std::string_view address);

// Whether a link may be handed to the player's browser: only absolute http or https addresses.
bool IsBrowsableAddress(std::string_view address);

// "scheme://host:port" of an address, the default port written out; empty when the address is
// not an absolute http or https address, which then is trusted by no document.
std::string WebOrigin(std::string_view address);

}  // namespace launcher
