#pragma once

#include <optional>
#include <string>

#include "platform/command_line.h"

namespace launcher::platform {

// How a platform swaps the running executable for a downloaded one: a script that waits for
// the client to end, moves the old executable aside, moves the new one in and starts it.
class ReplacementScript {
 public:
  virtual ~ReplacementScript() = default;
  // The script's file name in the working directory.
  virtual std::string ScriptName() const = 0;
  // The name the old executable gets beside itself.
  virtual std::string BackupName() const = 0;
  // The script's text, or nothing when a path cannot be written into it safely.
  virtual std::optional<std::string> Text(const std::string& executable,
                                          const std::string& download) const = 0;
  // How to run the script once written.
  virtual CommandLine StartCommand(const std::string& script_path) const = 0;
};

}  // namespace launcher::platform
