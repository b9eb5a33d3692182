#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/web_address.h"
#include "platform/web_view.h"

namespace launcher::platform::linux_backend {

// Our script message handler lives in a script world of its own: page code, which runs in
// the page's world, sees no such handler and cannot post to it. The relay there posts the
// calls of window.external and the loads of frames, and says itself where they come from.
inline constexpr char kRelayWorld[] = "launcher";
inline constexpr char kRelayHandler[] = "launcherRelay";

// WebKit's allow-list patterns for the documents `trusted` names. Patterns take no port and
// cannot tell a look-alike name apart exactly, so the scripts decide themselves.
std::vector<std::string> AllowListPatterns(const TrustedHost& trusted);

// In the page's world of a document that `trusted` names (by the same rule as the core's
// IsTrustedDocument): window.external with one function per name, each call handed to the
// relay as the JSON text {name, args}, strings and numbers as they are, anything else null.
std::string PageBridgeScript(const TrustedHost& trusted, const std::vector<std::string>& names);
// Calls a document's relay posts before the native side has replied to them; beyond these it
// keeps only the newest call back and drops the ones it replaces. Loads are not counted.
inline constexpr int kMaxCallsInFlight = 16;

// In the relay's world of such a document: posts those calls, at most kMaxBridgeMessageBytes
// of them, with the frame and address they come from, at most kMaxCallsInFlight at a time.
std::string CallRelayScript(const TrustedHost& trusted);
// In the relay's world of every sub-frame's document: posts its load with its address.
std::string FrameLoadScript();

// location.origin of a document at `address`: "scheme://host", and ":port" when it is not the
// scheme's own.
std::string LocationOrigin(const WebAddress& address);

// A JavaScript string literal of UTF-8 text, safe inside any script.
std::string JsStringLiteral(std::string_view text);

}  // namespace launcher::platform::linux_backend
