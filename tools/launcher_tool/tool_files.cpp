/*
 * Holds the tool's small helpers for reporting failures and writing a whole file, with system
 * errors put into words while errno is still fresh.
 */
#include "tool_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "util/write_all.h"

namespace launcher::tool {

int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "launcher-tool %s: %s\n", command, message.c_str());
  return 1;
}

std::string Reason() { return std::strerror(errno); }

bool WriteFile(const std::string& path, const void* data, size_t size, mode_t mode, bool exclusive,
               std::string* error) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  const int fd = open(path.c_str(), flags, mode);
  if (fd < 0) {
    *error = "cannot create " + path + ": " + Reason();
    return false;
  }
  const bool ok = WriteAll(fd, std::span(static_cast<const uint8_t*>(data), size));
  if (!ok) *error = "cannot write " + path + ": " + Reason();
  // The close runs even after a failed write, so the descriptor is released, but its own error is
  // reported only if the write succeeded.
  if (close(fd) != 0 && ok) {
    *error = "cannot write " + path + ": " + Reason();
    return false;
  }
  return ok;
}

}  // namespace launcher::tool
