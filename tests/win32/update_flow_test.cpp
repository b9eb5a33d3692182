// The update flow to its end: a signed client in a folder of its own finds version 2.0 on
// the demo platform, downloads it, checks its signature, writes the batch script, starts it
// and ends; Wine's cmd swaps the executables and starts the new one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "support/temp_dir.h"
#include "update/batch_replacement_script.h"
#include "update/update_checker.h"
#include "update_client_exit.h"
#include "win32_test_support.h"

namespace launcher::testing {
namespace {

constexpr std::chrono::seconds kStepTimeOut{60};

std::vector<uint8_t> FixtureBytes(const std::string& name) {
  return ReadFileBytes(std::filesystem::path(SigningFixtureDirectory() + "\\" + name));
}

// The signed update client, copied into the folder as launcher.exe and run there to its end
// while the fixtures' root is trusted; its exit code (0 once it ended for the swap).
unsigned RunUpdateClientIn(const TempDir& dir) {
  const TrustedTestRoot root(SigningFixtureDirectory() + "\\root.cer");
  const std::string client = dir.path().string() + "\\launcher.exe";
  CopyFileOrFail(SigningFixtureDirectory() + "\\update_client_signed.exe", client);
  const ProcessResult run =
      RunProcess(platform::QuoteWindowsArgument(client), dir.path().string(), kStepTimeOut);
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  return run.exit_code;
}

TEST(UpdateFlow, ReplacesTheClientAndStartsTheNewOne) {
  TempDir dir;

  const unsigned exit_code = RunUpdateClientIn(dir);
  EXPECT_EQ(exit_code, 0u) << "the check posted result "
                           << int(exit_code) - kUpdateClientPostedResultBase;

  // The new client reports in once the script has started it.
  const std::filesystem::path report = dir.path() / "child_report.txt";
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(report); }, kStepTimeOut));
  EXPECT_TRUE(WaitFor(
      [&] {
        return ListFiles(dir.path()) ==
               std::vector<std::string>{"Launcher_back_up.exe", "Launcher_update.bat",
                                        "child_report.txt", "launcher.exe"};
      },
      kStepTimeOut))
      << ::testing::PrintToString(ListFiles(dir.path()));
  EXPECT_EQ(ReadFileBytes(dir.path() / "launcher.exe"), FixtureBytes("payload_same.exe"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "Launcher_back_up.exe"),
            FixtureBytes("update_client_signed.exe"));
}

// The demo platform announces 99.0 and serves the publisher's signed release 0.9: the
// signature holds, the release's own package says it is older, so it is refused and removed.
TEST(UpdateDowngrade, RefusesAnOlderSignedReleaseAndLeavesNothing) {
  TempDir dir;

  EXPECT_EQ(int(RunUpdateClientIn(dir)) - kUpdateClientPostedResultBase, UPD_EXE_FETCH_FAILED);
  EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"launcher.exe"});
  EXPECT_EQ(ReadFileBytes(dir.path() / "launcher.exe"), FixtureBytes("update_client_signed.exe"));
}

// The download is gone when the script runs: the backup takes the executable's place again
// and the old client starts, so the player is never left without one.
TEST(ReplacementBatch, PutsTheBackupBackWhenTheDownloadCannotMove) {
  TempDir dir;
  const std::string executable = dir.path().string() + "\\launcher.exe";
  CopyFileOrFail(FromHostPath(RequiredEnvironment("LAUNCHER_TEST_CHILD")), executable);
  const std::optional<std::string> text =
      BatchReplacementScript().Text(executable, dir.path().string() + "\\-7launcher.exe");
  ASSERT_TRUE(text.has_value());
  const std::string script = dir.path().string() + "\\Launcher_update.bat";
  WriteFileText(script, *text);

  const ProcessResult run = RunProcess("cmd.exe /c " + platform::QuoteWindowsArgument(script),
                                       dir.path().string(), kStepTimeOut);
  EXPECT_TRUE(run.ended);

  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.path() / "child_report.txt"); },
                      kStepTimeOut));
  EXPECT_EQ(ListFiles(dir.path()),
            (std::vector<std::string>{"Launcher_update.bat", "child_report.txt", "launcher.exe"}));
}

}  // namespace
}  // namespace launcher::testing
