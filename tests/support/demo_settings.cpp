/*
 * Supplies fixed settings for the demo platform and rewrites the port in a settings text by plain
 * text replacement.
 */
#include "support/demo_settings.h"

#include <utility>

namespace launcher::testing {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text,
  // such as port 8765 itself, cannot loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

GlobalSettings DemoPlatformSettings(std::string urlplatform) {
  GlobalSettings settings;
  settings.urlplatform = std::move(urlplatform);
  settings.platform = "demo";
  settings.gkey = "g1";
  settings.skey = "s1";
  settings.sign = "demo-secret";
  return settings;
}

std::string WithDemoPlatformPort(std::string settings_text, int port) {
  const std::string number = std::to_string(port);
  ReplaceAll(settings_text, "127.0.0.1:8765", "127.0.0.1:" + number);
  // The leading newline limits the match to keys at the start of a line.
  ReplaceAll(settings_text, "\nport=8765", "\nport=" + number);
  return settings_text;
}

}  // namespace launcher::testing
