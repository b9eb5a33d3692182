#pragma once

#include "platform/replacement_script.h"

namespace launcher::platform::fake {

// A replacement script whose text names its two paths plainly, so a test can read back what
// the core passed; it can be told to refuse every path.
class FakeReplacementScript : public ReplacementScript {
 public:
  std::string ScriptName() const override { return "update_script"; }
  std::string BackupName() const override { return "backup"; }
  std::optional<std::string> Text(const std::string& executable,
                                  const std::string& download) const override;
  platform::CommandLine StartCommand(const std::string& script_path) const override;

  void set_refuse_paths(bool refuse) { refuse_paths_ = refuse; }

 private:
  bool refuse_paths_ = false;
};

}  // namespace launcher::platform::fake
