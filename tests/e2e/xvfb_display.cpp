#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace launcher::testing {

namespace {

constexpr int kStartLimitMs = 20000;

// Xvfb writes the display number it chose, then a newline, once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // -displayfd lets the server pick a free display number itself, race-free.
  server_ = std::make_unique<ChildProcess>(
      ChildOptions{.argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten",
                            "tcp", "-screen", "0", "1024x768x24"}});
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
  kill(server_->pid(), SIGTERM);
  server_->Wait(std::chrono::milliseconds(5000));
}

}  // namespace launcher::testing
