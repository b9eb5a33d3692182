#include "linux/bridge_scripts.h"

#include <sys/random.h>

#include <array>
#include <cstdio>

#include "linux/gtk_support.h"

namespace launcher::platform::linux_backend {

std::string RandomToken() {
  std::array<unsigned char, 16> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got > 0) filled += static_cast<size_t>(got);
  }
  std::string token;
  for (const unsigned char byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    token += digits;
  }
  return token;
}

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

std::string BridgeScript(const TrustedHost& trusted, const std::string& token,
                         const std::vector<std::string>& names) {
  std::string name_list = "[";
  for (const std::string& name : names) {
    if (name_list.size() > 1) name_list += ",";
    name_list += JsStringLiteral(name);
  }
  name_list += "]";
  // Runs before any script of the page: what it keeps in its closure (the token, the bound
  // postMessage) stays out of the page's reach whatever the page changes later.
  // location.hostname comes in lower case, an IPv6 address in brackets, as the core keeps them.
  return "(() => {\n"
         "  const trusted = " +
         JsStringLiteral(trusted.host) +
         ";\n"
         "  const scheme = location.protocol;\n"
         "  if (scheme !== 'https:' && !(" +
         (trusted.allows_http ? "true" : "false") +
         " && scheme === 'http:')) return;\n"
         "  const host = location.hostname;\n"
         "  if (host !== trusted && !(" +
         (trusted.subdomains ? "true" : "false") +
         " && host.endsWith('.' + trusted))) return;\n"
         "  const handlers = window.webkit && window.webkit.messageHandlers;\n"
         "  const handler = handlers && handlers." +
         std::string(kBridgeHandler) +
         ";\n"
         "  if (!handler) return;\n"
         "  const post = handler.postMessage.bind(handler);\n"
         "  const token = " +
         JsStringLiteral(token) +
         ";\n"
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
         "      post({token: token, name: name, args: args});\n"
         "    };\n"
         "  }\n"
         "  Object.defineProperty(window, 'external',\n"
         "                        {value: Object.freeze(external), enumerable: true});\n"
         "})();\n";
}

std::string FrameLoadScript(const std::string& token) {
  return "(() => {\n"
         "  if (window.top === window) return;\n"
         "  const handlers = window.webkit && window.webkit.messageHandlers;\n"
         "  const handler = handlers && handlers." +
         std::string(kFrameHandler) +
         ";\n"
         "  if (!handler) return;\n"
         "  const post = handler.postMessage.bind(handler);\n"
         "  const token = " +
         JsStringLiteral(token) +
         ";\n"
         "  window.addEventListener('load', () => post({token: token, url: location.href}));\n"
         "})();\n";
}

}  // namespace launcher::platform::linux_backend
