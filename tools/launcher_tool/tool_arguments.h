#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands.h"

namespace launcher::tool {

struct ParsedArguments {
  std::vector<std::string> positional;
  std::optional<std::string> output;
};

// Words and one optional "-o VALUE"; nothing when "-o" is repeated or lacks its value.
std::optional<ParsedArguments> ParseWithOutput(Arguments arguments);

}  // namespace launcher::tool
