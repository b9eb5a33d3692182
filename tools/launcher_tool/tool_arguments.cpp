/*
 * Splits a command's arguments into words and one output value; the word after "-o" is taken as it
 * stands, whatever it is.
 */
#include "tool_arguments.h"

namespace launcher::tool {

std::optional<ParsedArguments> ParseWithOutput(Arguments arguments) {
  ParsedArguments parsed;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != "-o") {
      parsed.positional.push_back(arguments[i]);
      continue;
    }
    if (parsed.output || i + 1 == arguments.size()) return std::nullopt;
    parsed.output = arguments[++i];
  }
  return parsed;
}

}  // namespace launcher::tool
