// Processes started with CreateProcessW: quoting, hidden idle-priority starts, batch scripts.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "win32/win32_process_control.h"
#include "support/temp_dir.h"
#include "win32_test_support.h"

namespace launcher::platform::win32_backend {
namespace {

namespace fs = std::filesystem;
using launcher::testing::TempDir;
using launcher::testing::WaitFor;

constexpr std::chrono::seconds kStartTimeOut{30};

std::string ChildProgram() {
  return launcher::testing::FromHostPath(
      launcher::testing::RequiredEnvironment("LAUNCHER_TEST_CHILD"));
}

// The report the child wrote, once it is complete.
std::string AwaitReport(const fs::path& report) {
  std::string text;
  // The child runs on its own, so its file may be absent or half written at first; each poll reads
  // it afresh until the "show=" line is there. If the time runs out, the last text read is
  // returned, possibly empty, and the caller's comparison fails.
  WaitFor(
      [&] {
        // The overload with an error code keeps a failing file check from throwing out of the
        // poll.
        std::error_code ignored;
        if (!fs::exists(report, ignored)) return false;
        const std::vector<uint8_t> bytes = launcher::testing::ReadFileBytes(report);
        text.assign(bytes.begin(), bytes.end());
        return text.find("show=") != std::string::npos;
      },
      kStartTimeOut);
  return text;
}

// The priority class the system gives a child that CreateProcessW itself was asked to start
// with these flags. Wine 8 keeps every process at normal priority whatever it is told, so the
// children started through the backend are held to what the system does.
std::string PriorityOfDirectStart(DWORD flags) {
  TempDir dir;
  const std::string report = dir.path().string() + "\\report.txt";
  const auto run = launcher::testing::RunProcess(
      QuoteWindowsArgument(ChildProgram()) + " " + QuoteWindowsArgument(report), "", kStartTimeOut,
      flags);
  EXPECT_TRUE(run.ended);
  const std::string text = AwaitReport(report);
  // The first line of the report holds the priority class; the rest is dropped, so callers add
  // their own "show=" line.
  return text.substr(0, text.find('\n'));
}

TEST(Win32ProcessControl, StartsHiddenAtIdlePriorityWithQuotedArguments) {
  TempDir dir;
  const std::string report = dir.path().string() + "\\report.txt";
  // Each argument after the report path tries one quoting hazard: a blank, an inner quote, a
  // trailing backslash that could escape the closing quote, text outside ASCII, and an empty
  // argument that would vanish if left unquoted.
  const std::vector<std::string> arguments = {report,       "two words", "quote\"inside",
                                              "trailing\\", "中文",      ""};
  Win32ProcessControl processes;
  ASSERT_TRUE(
      processes.Start({ChildProgram(), arguments}, {.hidden = true, .idle_priority = true}));
  std::string expected =
      PriorityOfDirectStart(IDLE_PRIORITY_CLASS) + "\n" + "show=" + std::to_string(SW_HIDE) + "\n";
  // Counting starts at 1 because the first argument is the report's own path, which the child does
  // not list.
  for (size_t i = 1; i < arguments.size(); ++i) expected += "arg=" + arguments[i] + "\n";
  EXPECT_EQ(AwaitReport(report), expected);
}

TEST(Win32ProcessControl, StartsAProgramWhosePathHasBlanksWithDefaultOptions) {
  TempDir dir;
  const fs::path folder = dir.path() / "a folder & more";
  fs::create_directory(folder);
  const std::string program = (folder / "child copy.exe").string();
  launcher::testing::CopyFileOrFail(ChildProgram(), program);
  const std::string report = (folder / "report.txt").string();
  Win32ProcessControl processes;
  ASSERT_TRUE(processes.Start({program, {report}}, {}));
  // With default options the child is expected to report -1 for its show state, and no "arg="
  // line, as the report path was its only argument.
  EXPECT_EQ(AwaitReport(report), PriorityOfDirectStart(0) + "\nshow=-1\n");
}

TEST(Win32ProcessControl, RunsABatchScriptInTheCommandInterpreter) {
  TempDir dir;
  const fs::path folder = dir.path() / "script folder";
  fs::create_directory(folder);
  const fs::path script = folder / "Launcher_update.bat";
  // The script writes to a full, quoted path, so the result does not depend on the directory it
  // runs in, and the blank in the folder's name does no harm.
  launcher::testing::WriteFileText(script,
                                   "@echo ran> \"" + (folder / "ran.txt").string() + "\"\r\n");
  Win32ProcessControl processes;
  ASSERT_TRUE(processes.Start({script.string(), {}}, {.hidden = true, .idle_priority = true}));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(folder / "ran.txt"); }, kStartTimeOut));
}

TEST(Win32ProcessControl, ReportsAProgramThatCannotStart) {
  TempDir dir;
  Win32ProcessControl processes;
  // Three kinds of failure must come back as false: a path with no file, an empty program name,
  // and bytes that are not valid UTF-8.
  EXPECT_FALSE(processes.Start({dir.path().string() + "\\missing.exe", {}}, {}));
  EXPECT_FALSE(processes.Start({"", {}}, {}));
  EXPECT_FALSE(processes.Start({"\xFF\xFE", {}}, {}));
}

TEST(Win32ProcessControl, RunsDetachedWorkAndCountsTicks) {
  Win32ProcessControl processes;
  // Shared with the thread, which may outlive this test when it fails.
  const auto worker = std::make_shared<std::atomic<DWORD>>(0);
  // Zero stands for "not run yet", which works because Windows gives no thread the id 0.
  processes.StartDetachedThread([worker] { *worker = GetCurrentThreadId(); });
  EXPECT_TRUE(WaitFor([&] { return worker->load() != 0; }, std::chrono::seconds(10)));
  EXPECT_NE(worker->load(), GetCurrentThreadId());
  const uint32_t before = GetTickCount();
  const uint32_t tick = processes.TickCount();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32. A
  // tick earlier than the first reading would give a huge difference and fail.
  EXPECT_LE(tick - before, 1000u);
}

}  // namespace
}  // namespace launcher::platform::win32_backend
