/*
 * Runs the commands of a README section through the shell, so that the instructions can't drift
 * from what the tool and client accept. WalkthroughSteps picks the commands out of the markdown,
 * and the test runs them in order in one scratch folder, stopping at the first failure because
 * later steps may build on earlier ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSection = "A skin from nothing";

// The command lines of the first fenced block after the section's heading; blank lines and
// comment lines are no steps.
std::vector<std::string> WalkthroughSteps(const std::string& readme) {
  std::istringstream lines(readme);
  std::string line;
  bool in_section = false, in_block = false;
  std::vector<std::string> steps;
  while (std::getline(lines, line)) {
    if (!in_section) {
      // Compares only the end of the line, so the heading may have any level.
      in_section = line.starts_with('#') && line.ends_with(kSection);
    } else if (line.starts_with("```")) {
      // The second fence closes the block, and later blocks are not looked at.
      if (in_block) return steps;
      in_block = true;
    } else if (in_block && !line.empty() && !line.starts_with('#')) {
      steps.push_back(line);
    }
  }
  // A missing heading or an unclosed block gives no steps, which the test's minimum of five turns
  // into a failure.
  return {};
}

// In a fresh folder holding the client as `launcher`, with launcher-tool on the PATH, as the
// section says.
TEST(ReadmeWalkthrough, EveryStepSucceedsInOrder) {
  const std::vector<std::string> steps =
      WalkthroughSteps(testing::ReadFileText(fs::path(PROJECT_SOURCE_DIR) / "README.md"));
  ASSERT_GE(steps.size(), 5u) << "README.md has no steps under \"" << kSection << "\"";

  testing::TempDir scratch;
  fs::create_symlink(LAUNCHER_BINARY, scratch.path() / "launcher");
  const char* path = std::getenv("PATH");
  // The built tool's folder comes first, so it wins over a launcher-tool installed elsewhere on
  // the PATH.
  const std::string tools = fs::path(LAUNCHER_TOOL_BINARY).parent_path().string() + ":" +
                            (path != nullptr ? path : "/usr/bin:/bin");
  auto environment = testing::LauncherToolEnvironment();
  environment["PATH"] = tools;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Each step gets a shell of its own: files stay for the next step, but a cd or a shell
    // variable does not.
    const testing::ChildResult run = testing::RunChild({.argv = {"/bin/sh", "-c", steps[i]},
                                                        .environment = environment,
                                                        .directory = scratch.path().string()},
                                                       std::chrono::minutes(1));
    ASSERT_EQ(run.exit_code, 0) << "step " << i + 1 << ": " << steps[i] << "\n"
                                << run.out << run.err;
  }
}

}  // namespace
}  // namespace launcher
