// The demo platform's hostile pages against the real packed client under Xvfb with openbox:
// what a page or a frame tries that the client must not let it do.
#include <string>
#include <vector>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

class HostilePageTest : public ClientE2eTest {
 protected:
  // Whatever a page had started stays on no desktop after the test.
  void TearDown() override {
    EndClients();
    ClientE2eTest::TearDown();
  }
};

// An advertisement's frame (another host) tries to lead the launcher to a game address of its
// choosing at once; then the platform's own frame goes to the platform's game address. Only
// that one is handed over: the game window opens on it, and never on the other.
TEST_F(HostilePageTest, AForeignFrameHandsNothingOverThePlatformsFrameDoes) {
  const std::string page = "/hostile/handover_frame.html";
  ASSERT_TRUE(Start({Url(page)})) << Err();
  const std::optional<Json::Value> tried = AwaitReport("handover-try", page, "sub");
  ASSERT_TRUE(tried) << Err();
  const std::string foreign = "http://localhost:" + std::to_string(platform_.port()) + "/";
  ASSERT_EQ((*tried)["target"].asString().rfind(foreign, 0), 0u) << (*tried)["target"];
  const std::optional<Point> own_enter = ControlInHtmlArea(page, "own-enter");
  ASSERT_TRUE(own_enter) << Err();
  ASSERT_TRUE(ClickAt(*own_enter));

  ASSERT_NE(GameWindow(kLimit), 0u) << Err();
  const std::optional<Json::Value> game = AwaitReport([](const Json::Value& report) {
    return report["event"] == "load" && report["page"] == "/game/play";
  });
  ASSERT_TRUE(game) << Err();
  EXPECT_EQ((*game)["url"], Url("/game/play?user=demo&t=1&skey=43"));
  EXPECT_FALSE(Requested("/game/play?user=demo&t=1&skey=41"));
}

// The game page asks for the relaunch a thousand times: the game ends once and one new client
// (its launcher, on its login page) follows. The launcher hands the page over at once, since
// its address holds the game header.
TEST_F(HostilePageTest, ARelaunchLoopStartsOneClient) {
  ASSERT_TRUE(Launch({Url("/game/play/hostile/relaunch.html")})) << Err();
  ASSERT_NE(GameWindow(kLimit), 0u) << Err();
  ASSERT_TRUE(AwaitReport("relaunch-loop", "/game/play/hostile/relaunch.html").has_value())
      << Err();
  EXPECT_TRUE(EndsCleanly()) << Err();
  EXPECT_EQ(ClientProcesses(), 1);
  EXPECT_TRUE(RelaunchedIntoTheLauncher());
}

// A link button whose address holds a blank and quotes is not handed to the system browser;
// the page's new windows afterwards are, and they alone.
TEST_F(HostilePageTest, ALinkWithABlankOrQuotesIsNotHandedToTheSystemBrowser) {
  SetSetting("link1", "url", Url("/forum.html?q=a b&t=\"x\""));
  ASSERT_TRUE(Start({Url("/windows.html")})) << Err();
  ASSERT_TRUE(LoginPageShown());
  ASSERT_TRUE(ClickAt(OnScreen(LinkOfType(1).Centre())));
  const std::vector<std::string> opened = UseNewWindowControls(
      [&](const std::string& id) { return ControlInHtmlArea("/windows.html", id); });
  EXPECT_EQ(opened, (std::vector<std::string>{"https://pay.example/top-up?from=page",
                                              "http://forum.example/thread?id=7"}));
  EXPECT_TRUE(StillRunning());
}

}  // namespace
}  // namespace launcher::testing
