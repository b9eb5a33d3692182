/*
 * Starts real shell programs through PosixProcessControl and checks what they report about
 * themselves: arguments, niceness, standard streams and session. The shell writes its output to a
 * marker file and then creates a second file ending in .done; WaitForFile polls for the second
 * before it reads the first. Other tests cover programs that cannot start, the immediate exit and
 * work on a detached thread. The stream and session checks read /proc, so they need Linux.
 */
#include "linux/posix_process_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "support/temp_dir.h"

namespace launcher::platform::linux_backend {
namespace {

using testing::TempDir;

// The started program runs on its own; wait (generously) for the file it writes.
std::optional<std::string> WaitForFile(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // The shell creates `path` before the command has written anything, so testing for `path`
    // itself could read an empty or half-written file. The .done file comes after the output is
    // closed.
    if (std::filesystem::exists(path.string() + ".done")) {
      const auto bytes = testing::ReadFileBytes(path);
      return std::string(bytes.begin(), bytes.end());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // An empty optional equals no expected text, so a timeout fails the comparison in the caller.
  return std::nullopt;
}

// A shell command that writes its output to `marker` and then says it is done.
CommandLine Writing(const std::string& command, const std::string& marker) {
  // The shell takes "sh" as $0 and the marker as $1, so blanks in the marker path need no
  // escaping. `command` becomes part of the script and is parsed by the shell.
  return {"/bin/sh", {"-c", command + " > \"$1\"; : > \"$1.done\"", "sh", marker}};
}

TEST(PosixProcessControl, StartsAProgramWithItsArgumentsIntact) {
  TempDir dir;
  const std::string marker = dir / "marker with blank";
  PosixProcessControl processes;
  // The first word after the script becomes $0, here the marker, and "$@" holds the other three.
  // printf repeats its format for each argument, so the bars show where one ends. `$HOME` must
  // arrive unexpanded.
  ASSERT_TRUE(processes.Start(
      {"/bin/sh",
       {"-c", "printf '%s|' \"$@\" > \"$0\"; : > \"$0.done\"", marker, "a b", "\"q\"", "$HOME"}},
      {}));
  EXPECT_EQ(WaitForFile(marker), "a b|\"q\"|$HOME|");
}

TEST(PosixProcessControl, RunsIdleAndHiddenWhenAsked) {
  TempDir dir;
  PosixProcessControl processes;
  ASSERT_TRUE(
      processes.Start(Writing("nice", dir / "nice"), {.hidden = true, .idle_priority = true}));
  EXPECT_EQ(WaitForFile(dir / "nice"), "19\n");
  ASSERT_TRUE(processes.Start(Writing("nice", dir / "normal"), {}));
  // Niceness is inherited, so this expects the test run itself to have niceness 0.
  EXPECT_EQ(WaitForFile(dir / "normal"), "0\n");
  // Hidden: the standard streams lead nowhere.
  ASSERT_TRUE(processes.Start(Writing("readlink /proc/self/fd/0 /proc/self/fd/2", dir / "streams"),
                              {.hidden = true, .idle_priority = false}));
  // Stream 1 is not asked for, because the script redirects it to the marker.
  EXPECT_EQ(WaitForFile(dir / "streams"), "/dev/null\n/dev/null\n");
}

TEST(PosixProcessControl, RunsTheProgramInASessionOfItsOwn) {
  TempDir dir;
  PosixProcessControl processes;
  // Field 6 of the stat line is the session id, and $$ is the shell's own process id.
  ASSERT_TRUE(processes.Start(Writing("cut -d' ' -f6 /proc/$$/stat", dir / "session"), {}));
  const auto session = WaitForFile(dir / "session");
  ASSERT_TRUE(session);
  EXPECT_NE(std::stoi(*session), getsid(0));
}

TEST(PosixProcessControl, FailsForAProgramThatCannotStart) {
  TempDir dir;
  testing::WriteFileText(dir / "not-executable", "#!/bin/sh\n");
  PosixProcessControl processes;
  for (const std::string& program :
       {dir / "missing", dir / "not-executable", dir.path().string(), std::string()}) {
    // The failure has to show in the result of Start: a missing path, a file that is not
    // executable, a directory and an empty name.
    EXPECT_FALSE(processes.Start({program, {}}, {})) << program;
  }
}

// The process ends at once with its code and its buffered output, and runs no exit handler
// or static destructor that another thread could still need.
TEST(PosixProcessControlDeathTest, ExitFlushesAndEndsWithoutExitHandlers) {
  // Full buffering holds the text back inside the process, so its arrival shows that Exit flushes.
  // Text from the exit handler would break the anchored pattern. Exit is called on a second thread
  // to show that it ends the whole process from there.
  EXPECT_EXIT(
      {
        std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ);
        std::atexit([] { std::fputs(" and the exit handlers ran", stderr); });
        std::fputs("buffered", stderr);
        std::thread([] { PosixProcessControl().Exit(3); }).join();
      },
      ::testing::ExitedWithCode(3), "^buffered$");
}

TEST(PosixProcessControl, RunsDetachedWorkOnAnotherThread) {
  PosixProcessControl processes;
  std::promise<std::thread::id> ran;
  auto worker = ran.get_future();
  processes.StartDetachedThread([&ran] { ran.set_value(std::this_thread::get_id()); });
  // get() alone would block for good if the work did not run, so the wait is bounded first.
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_NE(worker.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace launcher::platform::linux_backend
