// Whether the machine has a GPU for WebKit to render on: views paint on the CPU without one.
#include "linux/gpu_presence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace launcher::testing {
namespace {

struct DriFolder {
  const char* name;
  std::vector<std::string> nodes;  // nothing and no folder when `exists` is false
  bool exists;
  bool has_render_node;
};

void PrintTo(const DriFolder& folder, std::ostream* out) { *out << folder.name; }

class GpuPresenceTest : public ::testing::TestWithParam<DriFolder> {};

TEST_P(GpuPresenceTest, OnlyARenderNodeCountsAsAGpu) {
  const DriFolder& folder = GetParam();
  TempDir temp;
  const std::filesystem::path dri = temp.path() / "dri";
  if (folder.exists) std::filesystem::create_directory(dri);
  for (const std::string& node : folder.nodes) WriteFileText(dri / node, "");
  EXPECT_EQ(platform::linux_backend::HasGpuRenderNode(dri.string()), folder.has_render_node);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GpuPresenceTest,
    ::testing::Values(DriFolder{"RenderNode", {"card0", "renderD128"}, true, true},
                      DriFolder{"CardAlone", {"card0"}, true, false},
                      DriFolder{"Empty", {}, true, false}, DriFolder{"Missing", {}, false, false}),
    [](const ::testing::TestParamInfo<DriFolder>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace launcher::testing
