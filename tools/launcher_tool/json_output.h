#pragma once

#include <json/json.h>

namespace launcher::tool {

enum class JsonLayout {
  kIndented,  // for a person reading it
  kOneLine,   // for a script reading it line by line
};

// Writes the document on standard output as UTF-8, ends the line and flushes; false when standard
// output failed.
bool PrintJson(const Json::Value& document, JsonLayout layout);

}  // namespace launcher::tool
