/*
 * Writes the two paths on a line each, without quoting, and builds a start command around the
 * script's path.
 */
#include "support/fake/fake_replacement_script.h"

namespace launcher::platform::fake {

std::optional<std::string> FakeReplacementScript::Text(const std::string& executable,
                                                       const std::string& download) const {
  // The refusal does not look at the paths; StartCommand is unaffected by it.
  if (refuse_paths_) return std::nullopt;
  return "replace " + executable + "\nwith " + download + "\n";
}

platform::CommandLine FakeReplacementScript::StartCommand(const std::string& script_path) const {
  return {"run-script", {script_path}};
}

}  // namespace launcher::platform::fake
