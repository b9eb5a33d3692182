/*
 * Turns the command line into DemoOptions and holds the usage text. The words are read as pairs of
 * an option and its value; a table maps each option's name to a setter that stores the value or
 * refuses it. The first unknown option or refused value ends the parsing with an error text and no
 * options.
 */
#include "demo_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace demo {

const char kDemoUsage[] =
    "usage: demo-platform [--port N] [--secret S] [--pages DIR] [--update-version V]\n"
    "                     [--update-exe FILE] [--update-sig FILE] [--fault PATH=KIND]...\n"
    "                     [--chat-host NAME]\n"
    "  --port 0 picks a free port; the first line on stdout names the port in use.\n"
    "  --chat-host: the host of the GM chat page's address the API gives (default 127.0.0.1);\n"
    "  the server listens on 127.0.0.1 all the same.\n"
    "  fault kinds: 404, 500, notjson, deepjson, slow, late, trickle, none (also at run time: "
    "POST\n"
    "  /_fault with the form fields path and kind); GET /_requests lists every request target.\n"
    "  Any page is sent late with ?delay=MS. Pages report what they saw to /report (the\n"
    "  fields of a query or a form); GET /_log returns the reports as JSON lines.\n"
    "  The game page (page=game) and the GM chat page (page=chat) follow orders: POST /_orders\n"
    "  with the form fields page and order, a JSON object such as\n"
    "  {\"call\": \"JsCallClient\", \"args\": [\"6\", \"x\", \"y\"], \"delay\": 1000, \"tag\": "
    "\"t1\"}:\n"
    "  the page calls that member of window.external with those arguments, after the delay in\n"
    "  milliseconds, and reports it (event order, with the tag).\n";

namespace {

std::optional<int> ParsePort(const std::string& text) {
  int port = -1;
  // from_chars takes no leading blank or plus sign and stops at the first character that is no
  // digit, so the end must be checked too: "80x" parses as 80 but stops before the x and is
  // refused. A number too big for an int fails by status, and "-1" by the range.
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (status != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

using OptionSetter = std::function<bool(DemoOptions&, const std::string&)>;

bool SetText(std::string& field, const std::string& value) {
  field = value;
  return true;
}

// Built on the first call and shared afterwards. A new option needs an entry here and a line in
// kDemoUsage.
const std::map<std::string, OptionSetter>& Setters() {
  static const std::map<std::string, OptionSetter> setters = {
      {"--port",
       [](DemoOptions& options, const std::string& value) {
         const auto port = ParsePort(value);
         if (port) options.port = *port;
         return port.has_value();
       }},
      {"--secret", [](DemoOptions& o, const std::string& v) { return SetText(o.secret, v); }},
      {"--pages", [](DemoOptions& o, const std::string& v) { return SetText(o.pages_dir, v); }},
      {"--update-version",
       [](DemoOptions& o, const std::string& v) { return SetText(o.update_version, v); }},
      {"--update-exe",
       [](DemoOptions& o, const std::string& v) { return SetText(o.update_exe, v); }},
      {"--update-sig",
       [](DemoOptions& o, const std::string& v) { return SetText(o.update_sig, v); }},
      {"--chat-host",
       [](DemoOptions& o, const std::string& v) { return !v.empty() && SetText(o.chat_host, v); }},
      {"--fault",
       [](DemoOptions& options, const std::string& value) {
         // Splits at the first "=": "/api/=slow" gives the path "/api/" and the kind "slow". The
         // kind is not checked here; main learns from SetFault whether it is known. Repeated
         // --fault options add up, while for the other options the last one wins.
         const size_t equals = value.find('=');
         if (equals == std::string::npos || equals == 0) return false;
         options.faults.emplace_back(value.substr(0, equals), value.substr(equals + 1));
         return true;
       }},
  };
  return setters;
}

}  // namespace

std::optional<DemoOptions> ParseDemoOptions(const std::vector<std::string>& words,
                                            const std::string& default_pages_dir,
                                            std::string& error) {
  DemoOptions options;
  // Set before the loop so that --pages can replace it.
  options.pages_dir = default_pages_dir;
  for (size_t i = 0; i < words.size(); i += 2) {
    const auto setter = Setters().find(words[i]);
    if (setter == Setters().end()) {
      error = "unknown option " + words[i];
      return std::nullopt;
    }
    // The test for a missing value must come first, as it keeps words[i + 1] inside the list when
    // an option is the last word.
    if (i + 1 >= words.size() || !setter->second(options, words[i + 1])) {
      error = "option " + words[i] + " needs a valid value";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace demo
