#include "linux/posix_process_control.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

namespace launcher::platform::linux_backend {

namespace {

// Runs in the forked child, where only async-signal-safe calls are allowed. Reports the
// reason through the pipe when the program does not start.
[[noreturn]] void ExecChild(char* const* argv, const StartOptions& options, int report_fd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (options.hidden) {
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
      if (null_fd > STDERR_FILENO) close(null_fd);
    }
  }
  if (options.idle_priority) setpriority(PRIO_PROCESS, 0, 19);
  execvp(argv[0], argv);
  const int reason = errno;
  [[maybe_unused]] const ssize_t written = write(report_fd, &reason, sizeof reason);
  _exit(127);
}

// The intermediate child starts a session and forks the real child, then ends at once, so
// the program is adopted by init and never becomes our zombie.
[[noreturn]] void DetachAndExec(char* const* argv, const StartOptions& options, int report_fd) {
  setsid();
  const pid_t child = fork();
  if (child == 0) ExecChild(argv, options, report_fd);
  if (child < 0) {
    const int reason = errno;
    [[maybe_unused]] const ssize_t written = write(report_fd, &reason, sizeof reason);
  }
  _exit(0);
}

}  // namespace

bool PosixProcessControl::Start(const CommandLine& command, const StartOptions& options) {
  if (command.program.empty()) return false;
  // Everything the children need is prepared before fork: they may not allocate.
  std::vector<std::string> words = {command.program};
  words.insert(words.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t intermediate = fork();
  if (intermediate == 0) {
    close(report[0]);
    DetachAndExec(argv.data(), options, report[1]);
  }
  close(report[1]);
  bool started = false;
  if (intermediate > 0) {
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when exec succeeds.
    int reason = 0;
    ssize_t got;
    while ((got = read(report[0], &reason, sizeof reason)) < 0 && errno == EINTR) {
    }
    started = got == 0;
  }
  close(report[0]);
  return started;
}

// exit would run the static destructors while other threads (the user interface's, the
// update worker's) may still use what they destroy; what waits in the C library's buffers is
// all that needs saving.
void PosixProcessControl::Exit(int code) {
  std::fflush(nullptr);
  _exit(code);
}

void PosixProcessControl::StartDetachedThread(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the work is skipped, as a failed background step is silent.
  }
}

uint32_t PosixProcessControl::TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(milliseconds);
}

}  // namespace launcher::platform::linux_backend
