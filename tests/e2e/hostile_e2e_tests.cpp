// What hostile pages can make the real packed client do, under Xvfb against the demo platform:
// offer downloads, and post to the bridge from a frame of another host.
#include <json/json.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

class HostilePageTest : public ClientE2eTest {
 protected:
  // Files anywhere in the client's home whose name holds `part`.
  std::vector<std::string> FilesInHomeNamed(const std::string& part) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(temp_ / "home")) {
      if (entry.path().filename().string().find(part) != std::string::npos) {
        found.push_back(entry.path().string());
      }
    }
    return found;
  }
};

// The login area's links to an attachment and to a type no browser shows go to the system
// browser, as links the player followed; the page's frame that loads an attachment by itself
// gets nothing; nothing is saved in the player's home, and the launcher stays.
TEST_F(HostilePageTest, DownloadsOfTheLoginAreaGoToTheBrowserOrNowhereAndNothingIsSaved) {
  const std::string page = "/hostile/download.html";
  ASSERT_TRUE(Start({Url(page)})) << Err();
  const XRect area = HtmlArea();
  // Laid out once loaded, and the page's load waited for its frame's.
  std::vector<std::string> expected;
  for (const std::string id : {"attachment", "unshowable"}) {
    const std::optional<XRect> link = AwaitPlace(page, "top", id);
    ASSERT_TRUE(link) << Err();
    ASSERT_TRUE(ClickAt(
        OnScreen({area.x + link->x + link->width / 2, area.y + link->y + link->height / 2})));
    expected.push_back(
        Url(id == "attachment" ? "/hostile/report.attachment.txt" : "/hostile/data.bin"));
    EXPECT_TRUE(WaitFor([&] { return Opened().size() >= expected.size(); }, kLimit));
  }

  EXPECT_EQ(Opened(), expected);
  EXPECT_TRUE(Requested("/hostile/report.attachment.txt?in=frame"));
  EXPECT_EQ(FilesInHomeNamed("report.attachment"), std::vector<std::string>{});
  EXPECT_EQ(FilesInHomeNamed("data.bin"), std::vector<std::string>{});
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(window_));
}

// A frame of another host in the game page finds no script message handler to post to and no
// window.external, while the game page has its window.external and its calls still act: code 1
// ends the game.
TEST_F(HostilePageTest, AFrameOfAnotherHostFindsNoWayToTheBridgeWhileTheGamePageIsHeard) {
  const std::string game_page = "/game/play/hostile/bridge.html";
  SetSetting("global", "firstUrl", Url(game_page));
  ASSERT_TRUE(Launch()) << Err();
  ASSERT_NE(GameWindow(kLimit), 0u) << Err();

  const std::optional<Json::Value> probe =
      AwaitReport("probe", "/hostile/bridge_frame.html", "sub");
  ASSERT_TRUE(probe) << Err();
  EXPECT_EQ((*probe)["found"], "");
  const std::optional<Json::Value> frame = AwaitReport("load", "/hostile/bridge_frame.html", "sub");
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)["external"], "none");
  const std::optional<Json::Value> game = AwaitReport("load", game_page);
  ASSERT_TRUE(game);
  EXPECT_EQ((*game)["external"], "object JsCallClient getGsName getNewMsg Ro360Zedo");

  Json::Value order;
  order["call"] = "JsCallClient";
  order["args"].append("1");
  platform_.Order("game", order);
  EXPECT_TRUE(EndsCleanly()) << Err();
}

}  // namespace
}  // namespace launcher::testing
