#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::platform::linux_backend {

// The script message handlers a web view registers: calls of window.external, and sub-frames
// telling that their document has loaded.
inline constexpr char kBridgeHandler[] = "launcherBridge";
inline constexpr char kFrameHandler[] = "launcherFrame";

// 128 random bits in hexadecimal. WebKit shows every message handler to every frame, so a
// message counts only when it carries the token that our own user script was given.
std::string RandomToken();

struct TrustedOrigin {
  std::string origin;   // as location.origin writes it: "http://host:8080", no default port
  std::string pattern;  // WebKit's allow-list pattern for it, "http://host/*": patterns take no
                        // port, so the script itself checks the origin
};
// Nothing for a text that is not an http or https origin.
std::optional<TrustedOrigin> ParseTrustedOrigin(const std::string& text);

// Defines window.external with one function per name in a document of `origin`; each call
// posts {token, name, args} with strings and numbers as they are and anything else as null.
std::string BridgeScript(const std::string& origin, const std::string& token,
                         const std::vector<std::string>& names);
// In a sub-frame, posts {token, url} when its document has loaded.
std::string FrameLoadScript(const std::string& token);

// A JavaScript string literal of UTF-8 text, safe inside any script.
std::string JsStringLiteral(std::string_view text);

}  // namespace launcher::platform::linux_backend
