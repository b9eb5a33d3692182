#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace launcher::testing {

// The real launcher-tool of this build (or a copy of it at `tool`) with `arguments`, run to its
// end in `directory` (empty: this process's working directory).
ChildResult RunLauncherTool(const std::vector<std::string>& arguments,
                            const std::string& directory = {},
                            const std::string& tool = LAUNCHER_TOOL_BINARY);

// The real launcher of this build packed with the skin (a folder or a ZIP archive) into `out`;
// a failure carries the tool's complaint.
::testing::AssertionResult PackLauncher(const std::string& skin, const std::string& out);

}  // namespace launcher::testing
