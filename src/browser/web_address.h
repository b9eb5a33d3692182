#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web_view.h"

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

// Whether a link may be handed to the player's browser, exactly as it stands: only absolute
// http or https addresses of printable ASCII without blanks, quotes, "<", ">", "\\", "^", "`",
// "{", "|" or "}" (those and other bytes may come percent-encoded).
bool IsBrowsableAddress(std::string_view address);

// Whether a view may load the address at all, in its main frame or in a frame: an absolute http
// or https address, or about:blank. Never a local file, a share (a UNC path or a "//host" form
// makes Windows connect to that host and offer it the player's credentials), a script address
// or the system's own schemes (res:, mk:).
bool IsLoadableAddress(std::string_view address);

// The documents the platform at `platform_address` (`urlplatform`) trusts: its host and the
// subdomains of a host name, https always and http only when the platform's own address is
// http. Nothing when that is no absolute http or https address: then no document is trusted.
std::optional<platform::TrustedHost> TrustedHostOf(std::string_view platform_address);

// Whether the document at `document_url` is the game's under `trusted`.
bool IsTrustedDocument(std::string_view document_url, const platform::TrustedHost& trusted);

}  // namespace launcher
