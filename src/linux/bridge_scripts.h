#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/web_address.h"
#include "platform/web_view.h"

namespace launcher::platform::linux_backend {

// The script message handlers a web view registers: calls of window.external, and sub-frames
// telling that their document has loaded.
inline constexpr char kBridgeHandler[] = "launcherBridge";
inline constexpr char kFrameHandler[] = "launcherFrame";

// 128 random bits in hexadecimal. WebKit shows every message handler to every frame, so a
// message counts only when it carries the token that our own user script was given.
std::string RandomToken();

// WebKit's allow-list patterns for the documents `trusted` names. Patterns take no port and
// cannot tell a look-alike name apart exactly, so the bridge script decides itself.
std::vector<std::string> AllowListPatterns(const TrustedHost& trusted);

// Defines window.external with one function per name in a document that `trusted` names, by
// the same rule as the core's IsTrustedDocument; each call posts {token, name, args} with
// strings and numbers as they are and anything else as null.
std::string BridgeScript(const TrustedHost& trusted, const std::string& token,
                         const std::vector<std::string>& names);
// In a sub-frame, posts {token, url} when its document has loaded.
std::string FrameLoadScript(const std::string& token);

// location.origin of a document at `address`: "scheme://host", and ":port" when it is not the
// scheme's own.
std::string LocationOrigin(const WebAddress& address);

// A JavaScript string literal of UTF-8 text, safe inside any script.
std::string JsStringLiteral(std::string_view text);

}  // namespace launcher::platform::linux_backend
