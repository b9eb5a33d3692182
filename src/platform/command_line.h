#pragma once

#include <string>
#include <vector>

namespace launcher::platform {

// A program and its arguments, kept apart until a backend needs them. POSIX backends pass
// them as an argument vector; Windows needs one text, built by ToWindowsCommandLine so that a
// path with a blank can never name a different program.
struct CommandLine {
  std::string program;
  std::vector<std::string> arguments;

  // The program always in double quotes; each argument quoted only when it has to be, by the
  // rules the C runtime uses to split the text into argv again.
  std::string ToWindowsCommandLine() const;
};

// One argument as CommandLineToArgvW and the C runtime read it back.
std::string QuoteWindowsArgument(const std::string& argument);

}  // namespace launcher::platform
