#include "platform/command_line.h"

namespace launcher::platform {

std::string QuoteWindowsArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there they are doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

std::string CommandLine::ToWindowsCommandLine() const {
  // Windows paths cannot hold a double quote, so the program needs no escaping inside them.
  std::string text = "\"" + program + "\"";
  for (const std::string& argument : arguments) {
    text += ' ';
    text += QuoteWindowsArgument(argument);
  }
  return text;
}

}  // namespace launcher::platform
