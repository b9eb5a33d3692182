/*
 * Runs a real program with fork and execve and collects its exit status, and for RunChild its
 * output too. The parent prepares the argument and environment arrays before the fork, the child
 * only redirects, changes directory and executes, and Wait polls until the child ends or time runs
 * out. The status is stored once the child is reaped, and both Wait and the destructor rely on it
 * to leave that process ID alone afterwards.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace launcher::testing {

namespace {

// Inherited entries whose name appears in changes are skipped, then those with a value are
// appended. So A=1 with a change of A to 2 yields a single A=2, and a change to nothing leaves A
// out.
std::vector<std::string> ChildEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!changes.contains(text.substr(0, text.find('=')))) entries.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

// The pointers borrow the strings' buffers, so words must outlive the result and stay unmodified.
// The closing null is the end mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec.
void Redirect(const std::string& path, int target) {
  // O_CLOEXEC closes the extra descriptor at exec, while the copy dup2 makes on target does not
  // inherit the flag and stays open.
  const int fd = open(path.empty() ? "/dev/null" : path.c_str(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || dup2(fd, target) < 0) _exit(126);
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
  // Everything that allocates is done before the fork: in the child, another thread's heap lock
  // could be held forever.
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> environment_pointers = Pointers(environment);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Redirecting comes before chdir, so relative output paths are resolved against the parent's
    // directory, but a relative argv[0] against the child's new one.
    Redirect(options.stdout_path, STDOUT_FILENO);
    Redirect(options.stderr_path, STDERR_FILENO);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    // execve does not search PATH, so argv[0] must be a usable path. It returns only on failure,
    // which shows as exit code 127; failed preparation shows as 126.
    execve(argv_pointers[0], argv_pointers.data(), environment_pointers.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // A reaped process ID may already belong to another process, so the signal is sent only while no
  // status is stored. The waitpid keeps the killed child from staying a zombie.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!status_) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. The check comes before the deadline test, so even a
    // limit of zero notices a child that has already ended.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = status;
    } else if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return status_;
}

ChildResult RunChild(ChildOptions options, std::chrono::milliseconds limit) {
  const TempDir scratch;
  options.stdout_path = scratch / "child.out";
  options.stderr_path = scratch / "child.err";
  ChildResult result;
  {
    // The inner scope ends the child, by force if need be, before its output files are read. After
    // a timeout the output written so far is still returned, without an exit code.
    ChildProcess child(options);
    const std::optional<int> status = child.Wait(limit);
    if (status && WIFEXITED(*status)) result.exit_code = WEXITSTATUS(*status);
  }
  result.out = ReadFileText(options.stdout_path);
  result.err = ReadFileText(options.stderr_path);
  return result;
}

}  // namespace launcher::testing
