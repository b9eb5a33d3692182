#pragma once

#include <filesystem>

namespace launcher::testing {

// The permission bits of the file (07777 and below); a file that cannot be examined fails the
// test.
unsigned FileMode(const std::filesystem::path& path);

}  // namespace launcher::testing
