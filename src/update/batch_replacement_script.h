#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/replacement_script.h"

namespace launcher {

// The Windows batch script that swaps the running executable for a download. Paths stand in
// double quotes, where & and ^ are literal; % is doubled because cmd expands it even there,
// and a path that no quoting can hold (a double quote, a line break, a control character) is
// refused.
class BatchReplacementScript : public platform::ReplacementScript {
 public:
  // cmd reads a batch file in the console's code page, not in UTF-8: the encoder turns the
  // script into that code page and gives nothing when a path holds a character it lacks.
  using Encoder = std::function<std::optional<std::string>(const std::string& utf8)>;
  // Without an encoder the script stays UTF-8.
  explicit BatchReplacementScript(Encoder encode = nullptr) : encode_(std::move(encode)) {}

  std::string ScriptName() const override;
  std::string BackupName() const override;
  std::optional<std::string> Text(const std::string& executable,
                                  const std::string& download) const override;
  platform::CommandLine StartCommand(const std::string& script_path) const override;

 private:
  Encoder encode_;
};

}  // namespace launcher
