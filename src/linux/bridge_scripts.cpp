#include "linux/bridge_scripts.h"

#include <cstdio>

#include "linux/bridge_messages.h"
#include "linux/gtk_support.h"

namespace launcher::platform::linux_backend {

std::vector<std::string> AllowListPatterns(const TrustedHost& trusted) {
  std::vector<std::string> schemes = {"https"};
  if (trusted.allows_http) schemes.emplace_back("http");
  std::vector<std::string> patterns;
  for (const std::string& scheme : schemes) {
    patterns.push_back(scheme + "://" + trusted.host + "/*");
    if (trusted.subdomains) patterns.push_back(scheme + "://*." + trusted.host + "/*");
  }
  return patterns;
}

std::string LocationOrigin(const WebAddress& address) {
  const uint16_t own_port = address.scheme == "https" ? 443 : 80;
  std::string origin = address.scheme + "://" + address.host;
  if (address.port != own_port) origin += ":" + std::to_string(address.port);
  return origin;
}

std::string JsStringLiteral(std::string_view text) {
  std::string literal = "\"";
  const std::string valid = ValidUtf8(text);
  for (size_t i = 0; i < valid.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(valid[i]);
    // U+2028 and U+2029 end a line in older script engines; < and > keep "</script>" and
    // "<!--" out of any page the text might end up in.
    const bool line_separator = c == 0xE2 && i + 2 < valid.size() &&
                                static_cast<unsigned char>(valid[i + 1]) == 0x80 &&
                                (static_cast<unsigned char>(valid[i + 2]) & 0xFE) == 0xA8;
    if (c < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '\'') {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      literal += escape;
    } else if (line_separator) {
      literal += static_cast<unsigned char>(valid[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      literal += static_cast<char>(c);
    }
  }
  return literal + "\"";
}

namespace {

// The page's world hands calls to the relay's as events of this name on the document: both
// worlds share the document, and no other document (a frame's, or a window's that posts
// messages) can dispatch on it.
constexpr char kCallEvent[] = "launcher-bridge-call";

// Leaves the script unless the document is one that `trusted` names. location.hostname comes
// in lower case, an IPv6 address in brackets, as the core keeps them.
std::string TrustedDocumentsOnly(const TrustedHost& trusted) {
  return std::string("  const scheme = location.protocol;\n") + "  if (scheme !== 'https:' && !(" +
         (trusted.allows_http ? "true" : "false") +
         " && scheme === 'http:')) return;\n"
         "  const host = location.hostname;\n"
         "  const trusted = " +
         JsStringLiteral(trusted.host) +
         ";\n"
         "  if (host !== trusted && !(" +
         (trusted.subdomains ? "true" : "false") + " && host.endsWith('.' + trusted))) return;\n";
}

// Posts a message object as JSON text to our handler, which only the relay's world sees.
std::string RelayPost() {
  return std::string("  const handler = window.webkit.messageHandlers.") + kRelayHandler +
         ";\n"
         "  const post = (message) => handler.postMessage(JSON.stringify(message));\n"
         "  const main = window.top === window;\n";
}

}  // namespace

std::string PageBridgeScript(const TrustedHost& trusted, const std::vector<std::string>& names) {
  std::string name_list = "[";
  for (const std::string& name : names) {
    if (name_list.size() > 1) name_list += ",";
    name_list += JsStringLiteral(name);
  }
  name_list += "]";
  // Runs before any script of the page: what it keeps in its closure stays out of the page's
  // reach whatever the page changes later.
  return "(() => {\n" + TrustedDocumentsOnly(trusted) +
         "  const stringify = JSON.stringify;\n"
         "  const Event = CustomEvent;\n"
         "  const dispatch = EventTarget.prototype.dispatchEvent;\n"
         "  const target = document;\n"
         "  const external = Object.create(null);\n"
         "  for (const name of " +
         name_list +
         ") {\n"
         "    external[name] = function () {\n"
         "      const args = [];\n"
         "      for (let i = 0; i < arguments.length; ++i) {\n"
         "        const value = arguments[i];\n"
         "        const plain = typeof value === 'string' || typeof value === 'number';\n"
         "        args[i] = plain ? value : null;\n"
         "      }\n"
         "      const detail = stringify({name: name, args: args});\n"
         "      dispatch.call(target, new Event(" +
         JsStringLiteral(kCallEvent) +
         ", {detail: detail}));\n"
         "    };\n"
         "  }\n"
         "  Object.defineProperty(window, 'external',\n"
         "                        {value: Object.freeze(external), enumerable: true});\n"
         "})();\n";
}

std::string CallRelayScript(const TrustedHost& trusted) {
  // A text over the limit stays in the page's process: the native side would drop it anyway.
  // A page can call faster than the native side takes calls, and what waits between the two
  // processes is the client's memory: past the bound in flight, only the newest call waits
  // here, to go when a reply frees a place, so the last of a burst (its final title) arrives.
  return "(() => {\n" + TrustedDocumentsOnly(trusted) + RelayPost() +
         "  let inFlight = 0;\n"
         "  let waiting = null;\n"
         "  const send = (message) => {\n"
         "    ++inFlight;\n"
         "    const done = () => {\n"
         "      --inFlight;\n"
         "      const next = waiting;\n"
         "      waiting = null;\n"
         "      if (next !== null) send(next);\n"
         "    };\n"
         "    post(message).then(done, done);\n"
         "  };\n"
         "  document.addEventListener(" +
         JsStringLiteral(kCallEvent) +
         ", (event) => {\n"
         "    const call = event.detail;\n"
         "    if (typeof call !== 'string' || call.length > " +
         std::to_string(kMaxBridgeMessageBytes) +
         ") return;\n"
         "    const message = {kind: 'call', main: main, url: location.href, call: call};\n"
         "    if (inFlight < " +
         std::to_string(kMaxCallsInFlight) +
         ") send(message); else waiting = message;\n"
         "  });\n"
         "})();\n";
}

std::string FrameLoadScript() {
  // Only the engine's own load event counts: the page may dispatch one of its own.
  return "(() => {\n"
         "  if (window.top === window) return;\n" +
         RelayPost() +
         "  window.addEventListener('load', (event) => {\n"
         "    if (event.isTrusted) post({kind: 'load', main: main, url: location.href});\n"
         "  });\n"
         "})();\n";
}

}  // namespace launcher::platform::linux_backend
