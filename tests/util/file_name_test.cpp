/*
 * Checks that a path is cut after its last separator, with the caller choosing which characters
 * separate.
 */
#include "util/file_name.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

// Each character of `separators` counts by itself, whichever comes last. Without one the whole
// text is the name; after a trailing one the name is empty.
TEST(FileNameOfTest, TakesTheTextAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* separators;
    const char* expected;
  };
  const Case cases[] = {
      {"/update/version.txt", "/\\", "version.txt"},
      {"\\dir\\Launcher.exe", "/\\", "Launcher.exe"},
      {"/a\\b/c\\d.exe", "/\\", "d.exe"},
      {"plain.txt", "/\\", "plain.txt"},
      {"/dir/", "/\\", ""},
      {"", "/\\", ""},
      // A backslash is part of a name where only "/" separates.
      {"/home/a\\b", "/", "a\\b"},
      {"C:\\games/x\\Launcher.exe", "\\", "Launcher.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNameOf(c.path, c.separators), c.expected);
  }
}

}  // namespace
}  // namespace launcher
