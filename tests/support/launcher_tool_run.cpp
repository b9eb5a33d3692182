/*
 * Runs the built launcher-tool as a child process for tests. PackLauncher goes through
 * RunLauncherTool, which gives each run the same environment and time limit, and turns the exit
 * code into a gtest result.
 */
#include "support/launcher_tool_run.h"

#include <chrono>

namespace launcher::testing {

namespace {

// Packing a client of megabytes under the sanitizers takes seconds, not a minute.
constexpr std::chrono::milliseconds kToolLimit{60000};

}  // namespace

std::map<std::string, std::optional<std::string>> LauncherToolEnvironment() {
  // The adjacent literals join at compile time, so LAUNCHER_LSAN_SUPPRESSIONS has to expand to a
  // string literal.
  return {{"LSAN_OPTIONS", "suppressions=" LAUNCHER_LSAN_SUPPRESSIONS ":print_suppressions=0"}};
}

ChildResult RunLauncherTool(const std::vector<std::string>& arguments,
                            const std::string& directory) {
  ChildOptions options{.argv = {LAUNCHER_TOOL_BINARY},
                       .environment = LauncherToolEnvironment(),
                       .directory = directory};
  // The tool's path stays first in argv, and the caller's arguments follow it in their order.
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  return RunChild(options, kToolLimit);
}

::testing::AssertionResult PackLauncher(const std::string& skin, const std::string& out) {
  const ChildResult pack = RunLauncherTool({"pack", LAUNCHER_BINARY, skin, "-o", out});
  if (pack.exit_code == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pack failed: " << pack.err;
}

}  // namespace launcher::testing
