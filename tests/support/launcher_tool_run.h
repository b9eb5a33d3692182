#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace launcher::testing {

// The real launcher-tool of this build with `arguments`, run to its end in `directory` (empty:
// this process's working directory).
ChildResult RunLauncherTool(const std::vector<std::string>& arguments,
                            const std::string& directory = {});

// The real launcher of this build packed with the skin (a folder or a ZIP archive) into `out`;
// a failure carries the tool's complaint.
::testing::AssertionResult PackLauncher(const std::string& skin, const std::string& out);

}  // namespace launcher::testing
