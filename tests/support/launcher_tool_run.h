#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace launcher::testing {

// What the tool's process needs in its environment: the GTK stack it draws with keeps memory to
// the end, which the sanitizers' leak check must not count.
std::map<std::string, std::optional<std::string>> LauncherToolEnvironment();

// The real launcher-tool of this build with `arguments`, run to its end in `directory` (empty:
// this process's working directory).
ChildResult RunLauncherTool(const std::vector<std::string>& arguments,
                            const std::string& directory = {});

// The real launcher of this build packed with the skin (a folder or a ZIP archive) into `out`;
// a failure carries the tool's complaint.
::testing::AssertionResult PackLauncher(const std::string& skin, const std::string& out);

}  // namespace launcher::testing
