#pragma once

#include <optional>
#include <string>

#include "update/replacement_script.h"

namespace launcher {

// The Windows batch script that swaps the running executable for a download. Paths stand in
// double quotes, where & and ^ are literal; % is doubled because cmd expands it even there,
// and a path that no quoting can hold (a double quote, a line break, a control character) is
// refused.
class BatchReplacementScript : public ReplacementScript {
 public:
  std::string ScriptName() const override;
  std::string BackupName() const override;
  std::optional<std::string> Text(const std::string& executable,
                                  const std::string& download) const override;
  platform::CommandLine StartCommand(const std::string& script_path) const override;
};

}  // namespace launcher
