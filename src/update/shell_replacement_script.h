#pragma once

#include <optional>
#include <string>

#include "platform/replacement_script.h"

namespace launcher {

// The POSIX shell script that swaps the running executable for a download. Every path is
// single-quoted, so no character of a path can change what the script does.
class ShellReplacementScript : public platform::ReplacementScript {
 public:
  std::string ScriptName() const override;
  std::string BackupName() const override;
  std::optional<std::string> Text(const std::string& executable,
                                  const std::string& download) const override;
  platform::CommandLine StartCommand(const std::string& script_path) const override;
};

}  // namespace launcher
