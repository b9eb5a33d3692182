/*
 * Repeats write until the descriptor has taken all bytes; an empty span succeeds without a call.
 */
#include "util/write_all.h"

#include <unistd.h>

namespace launcher {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace launcher
