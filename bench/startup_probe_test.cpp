// The start-up probe against a real WebKitGTK window on a real X server: it dates the steps of
// the window it was asked about, in their order, and nothing it was not asked about.
#include "startup_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "demo_desk.h"

namespace launcher::bench {
namespace {

constexpr std::chrono::milliseconds kShowLimit{60000};
// Long enough for the page to have loaded, had it painted the colour.
constexpr std::chrono::milliseconds kAbsentLimit{8000};

class StartupProbeTest : public ::testing::Test {
 protected:
  std::unique_ptr<testing::ChildProcess> StartPeer(const std::string& page) {
    return desk_.Start(
        {WEBKIT_PEER_BINARY, page, std::to_string(kSkinWidth), std::to_string(kSkinHeight)});
  }

  DemoDesk desk_;
};

TEST_F(StartupProbeTest, DatesTheWindowItsFirstFrameAndThePageInOrder) {
  StartupProbe probe(desk_.display().name(), kLoginButtonRgb);
  const Clock::time_point start = Clock::now();
  auto peer = StartPeer(desk_.login_page());
  const StartupMoments moments = probe.Watch(peer->pid(), kShowLimit);
  ASSERT_TRUE(moments.mapped && moments.first_frame && moments.page_shown);
  EXPECT_LE(start, *moments.mapped);
  EXPECT_LE(*moments.mapped, *moments.first_frame);
  EXPECT_LE(*moments.first_frame, *moments.page_shown);
  ASSERT_TRUE(moments.area);
  EXPECT_EQ(moments.area->width, kSkinWidth);
  EXPECT_EQ(moments.area->height, kSkinHeight);
}

TEST_F(StartupProbeTest, APageWithoutTheColourIsNeverShown) {
  StartupProbe probe(desk_.display().name(), kLoginButtonRgb);
  auto peer = StartPeer(desk_.login_page() + ".missing");
  const StartupMoments moments = probe.Watch(peer->pid(), kAbsentLimit);
  EXPECT_TRUE(moments.mapped && moments.first_frame);
  EXPECT_FALSE(moments.page_shown);
}

TEST_F(StartupProbeTest, WindowsOfOtherProcessesAreNotWatched) {
  StartupProbe probe(desk_.display().name(), kLoginButtonRgb);
  auto peer = StartPeer(desk_.login_page());
  const StartupMoments moments = probe.Watch(getpid(), kAbsentLimit);
  EXPECT_FALSE(moments.mapped || moments.first_frame || moments.page_shown);
}

}  // namespace
}  // namespace launcher::bench
