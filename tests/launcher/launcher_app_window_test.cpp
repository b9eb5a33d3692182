// The launcher window as the application runs it, on the fake window system: the update check's
// report comes back through the user-interface mailbox, and never ends a running game.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/client_window_factory.h"
#include "app/launcher_app.h"
#include "package/fake_client.h"
#include "support/fake/fake_window_system.h"
#include "support/packed_client.h"
#include "support/rgba_png.h"

namespace launcher {
namespace {

using platform::fake::FakeWindow;
using platform::fake::FakeWindowSystem;
using testing::TextBytes;

constexpr char kExecutable[] = "/opt/game/Launcher";
constexpr char kGameAddress[] = "http://portal.test/game/enter?sid=7";
const std::string kConfig =
    "[global]\nlinkCount=1\ntitle=Demo\ngameheader=/game/enter\nserver=update.test\n"
    "version=1.0\nversionUrl=/update/version.txt\nexeUrl=/update/Launcher\n"
    "[link1]\ntype=4\nurl=http://portal.test/login\nwidth=100\nheight=100\n";

// Waits for the update thread to post its report; the wait has no part in what is tested.
bool WaitForTheReport(const FakeWindowSystem& ui) {
  using namespace std::chrono_literals;
  for (int i = 0; i < 6000 && ui.posted_count() == 0; ++i) std::this_thread::sleep_for(5ms);
  return ui.posted_count() > 0;
}

// A packed client whose update server publishes a newer executable.
class LauncherAppWindowTest : public ::testing::Test {
 protected:
  LauncherAppWindowTest() {
    platform::fake::FakePlatform& fake = client_.fake();
    fake.files.set_executable_path(kExecutable);
    fake.shortcuts.set_desktop_directory("/home/player/Desktop");
    client_.InstallPackage({{"config/cg.txt", TextBytes(kConfig)},
                            {"config/main1.png", testing::SolidPng(120, 120, 0x336699FF)}});
    fake.http.Respond("http://update.test:80/update/version.txt", 200, "2.0\n");
    PublishRelease("2.0");
  }

  // The update server's executable, a packed client that declares `version` itself.
  void PublishRelease(std::string_view version) {
    client_.fake().http.Respond("http://update.test:80/update/Launcher", 200,
                                testing::PackedClientOfVersion(version));
  }

  // Runs the application; `play` is the player at the launcher window.
  void Run(std::function<void(FakeWindow&)> play) {
    windows_.set_modal_script(std::move(play));
    LauncherApp app(services_, factory_);
    ASSERT_TRUE(app.InitInstance({}));
    app.ExitInstance();
  }

  testing::FakeClient client_;
  platform::Services services_ = client_.fake().services();
  FakeWindowSystem windows_;
  // The launcher window never empties the cache.
  struct UnusedCache : platform::UrlCache {
    void Clear() override { ADD_FAILURE() << "the launcher emptied the cache"; }
  } cache_;
  ClientWindowFactory factory_{services_, windows_, cache_};
};

TEST_F(LauncherAppWindowTest, ReportWhileTheLauncherIsOpenSwapsOnTheUserInterfaceThread) {
  Run([&](FakeWindow&) {
    ASSERT_TRUE(WaitForTheReport(windows_));
    // Until the loop runs it, the worker has only downloaded.
    EXPECT_TRUE(client_.fake().processes.starts().empty());
  });

  EXPECT_EQ(client_.fake().processes.starts().size(), 1u);
  EXPECT_EQ(client_.fake().processes.exits(), std::vector<int>{0});
}

// The version file announces 2.0, but the signed release behind it is older than the client.
TEST_F(LauncherAppWindowTest, AnOlderReleaseIsRefusedAndTheLauncherCarriesOn) {
  PublishRelease("0.9");
  Run([&](FakeWindow&) { ASSERT_TRUE(WaitForTheReport(windows_)); });

  EXPECT_TRUE(client_.fake().processes.starts().empty());
  EXPECT_TRUE(client_.fake().processes.exits().empty());
  EXPECT_EQ(client_.fake().files.Paths(), std::vector<std::string>{kExecutable});
  EXPECT_EQ(client_.fake().signing.checks().size(), 1u);
}

TEST_F(LauncherAppWindowTest, ReportAfterTheHandOverToTheGameInstallsNothing) {
  Run([&](FakeWindow& launcher) {
    if (launcher.spec().role != "launcher") return;  // the game window that follows
    ASSERT_EQ(launcher.web_views().size(), 1u);
    EXPECT_TRUE(launcher.web_views()[0]->FireBeforeNavigate(kGameAddress));
    ASSERT_TRUE(WaitForTheReport(windows_));
  });

  EXPECT_TRUE(client_.fake().processes.starts().empty());
  EXPECT_TRUE(client_.fake().processes.exits().empty());
  // The download is gone; the next start's check brings it again.
  EXPECT_EQ(client_.fake().files.Paths(), std::vector<std::string>{kExecutable});
  // The launcher went after its loop, not from inside the navigation.
  EXPECT_TRUE(windows_.windows().empty());
}

TEST_F(LauncherAppWindowTest, BackgroundWithoutPixelsGetsNoLauncherWindow) {
  LauncherApp app(services_, factory_);
  BackgroundImage undecodable;

  EXPECT_EQ(factory_.CreateLauncherWindow(undecodable, "", app), nullptr);
  EXPECT_TRUE(windows_.made_windows().empty());
}

}  // namespace
}  // namespace launcher
