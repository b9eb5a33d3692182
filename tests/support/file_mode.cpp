/*
 * Reads a file's mode bits with stat, which follows symbolic links.
 */
#include "support/file_mode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace launcher::testing {

unsigned FileMode(const std::filesystem::path& path) {
  // Zeroed first, because EXPECT_EQ reports a failed stat without leaving the function.
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

}  // namespace launcher::testing
