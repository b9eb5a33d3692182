// The game page and the GM chat page of the demo platform talking with the real packed client,
// under Xvfb with openbox: the pages make the calls the platform orders them to, and the test
// looks at what the player would see.
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

// Where the demo skin puts things in the maximized game window, whose client area is the work
// area (974 wide): the title text box, the tag-12 link button (x = -260, 44 wide), the GM chat
// button (its 64-wide cell at x = -384) and the server list button (x = 404, 64 wide).
constexpr int kGameWidth = kWorkArea.width;
constexpr Point kSiteLink = {kWorkArea.x + kGameWidth - 260 + 22, kWorkArea.y + 3 + 11};
constexpr int kGmButtonRight = kWorkArea.x + kGameWidth - 384 + 64;
constexpr int kServerListRight = kWorkArea.x + 404 + 64;
// The title band from the window's left edge up to the server list button's right end, and
// the room left of the GM chat button's right end, where a long name widens it.
constexpr XRect kTitleBandLeft = {kWorkArea.x, kWorkArea.y, kServerListRight - kWorkArea.x, 27};
constexpr XRect kGmButtonRoom = {kServerListRight, kWorkArea.y + 3,
                                 kGmButtonRight - kServerListRight, 22};
constexpr Point kGmButton = {kGmButtonRight - 6, kWorkArea.y + 14};
constexpr Point kCloseButton = {kWorkArea.x + kGameWidth - 14, kWorkArea.y + 13};
// The GM chat window's close button, in the window.
constexpr Point kChatCloseButton = {418, 15};
// The game page's top, below the title band.
constexpr int kPageTop = kWorkArea.y + 27;
// The middle of the game page's scene and its colour.
constexpr Point kScene = {kWorkArea.x + kGameWidth / 2,
                          kWorkArea.y + 27 + (kWorkArea.height - 27) / 2};
constexpr uint32_t kSceneColour = 0x213247;
// The GM chat button changes its face every 500 ms while it blinks.
constexpr auto kBlinkStep = std::chrono::milliseconds(500);

Json::Value Arguments(const std::vector<Json::Value>& values) {
  Json::Value args(Json::arrayValue);
  for (const Json::Value& value : values) args.append(value);
  return args;
}

class GamePageTest : public ClientE2eTest {
 protected:
  // Has `page` ("game" or "chat") call a member of window.external; the page's report of the
  // call once it made it (a delayed call: once it was ordered), or nothing.
  std::optional<Json::Value> Call(const std::string& page, const std::string& member,
                                  const std::vector<Json::Value>& args, int delay_ms = 0) {
    const std::string tag = page + std::to_string(++orders_);
    Json::Value order;
    order["call"] = member;
    order["args"] = Arguments(args);
    order["delay"] = delay_ms;
    order["tag"] = tag;
    platform_.Order(page, order);
    if (delay_ms > 0) return order;
    return AwaitReport([&](const Json::Value& report) {
      return report["event"] == "order" && report["tag"] == tag;
    });
  }

  Pixels Shot(const XRect& rect) const { return Region(display_.Capture(), rect); }

  // The region once two looks a little apart agree: nothing is being drawn there any more.
  Pixels Settled(const XRect& rect) const {
    Pixels last = Shot(rect);
    WaitFor(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          Pixels now = Shot(rect);
          const bool same = now == last;
          last = std::move(now);
          return same;
        },
        kLimit);
    return last;
  }

  // The title text once it has changed from `before`.
  Pixels NewTitle(const Pixels& before) const {
    WaitFor([&] { return Shot(kTitleText) != before; }, kLimit);
    return Settled(kTitleText);
  }

  // Whether the GM chat button shows two faces, kBlinkStep apart (a few tries, so that two
  // looks that happen to fall on the same face do not decide).
  bool Blinks() const {
    const XRect button = {kGmButtonRight - 12, kWorkArea.y + 3, 12, 22};
    for (int attempt = 0; attempt < 4; ++attempt) {
      const Pixels first = Shot(button);
      std::this_thread::sleep_for(kBlinkStep);
      if (Shot(button) != first) return true;
    }
    return false;
  }

  // Who holds the keyboard now, when it is a window captioned `caption` other than the game
  // window: the close question (whose caption may be the game window's own title).
  XWindowId AwaitQuestion(XWindowId game, const std::string& caption) const {
    XWindowId question = 0;
    WaitFor(
        [&] {
          const std::string active = display_.RootProperty("_NET_ACTIVE_WINDOW");
          question = active.empty() ? 0 : std::stoul(active);
          return question != 0 && question != game &&
                 display_.Property(question, "_NET_WM_NAME") == caption;
        },
        kLimit);
    return display_.Property(question, "_NET_WM_NAME") == caption ? question : 0;
  }

  std::string ChatName(XWindowId chat) const { return display_.Property(chat, "_NET_WM_NAME"); }
  bool ChatNamed(XWindowId chat, const std::string& name) const {
    return WaitFor([&] { return ChatName(chat) == name; }, kLimit);
  }

  // Opens the GM chat with its button: the chat window, or 0.
  XWindowId OpenChat() const {
    if (!ClickAt(kGmButton)) return 0;
    // Away from the button, whose tooltip would cover the title bar.
    display_.MovePointer(kScene.x, kScene.y);
    return display_.FindByRole("gm-chat", kLimit);
  }

  std::string LastOpened() const {
    const std::vector<std::string> addresses = Opened();
    return addresses.empty() ? "" : addresses.back();
  }

  // Clicks the tag-12 link button until the system browser gets `address` (a call may still be
  // on its way to the client); false when it never does.
  bool LinkOpens(const std::string& address, int tries = 5) const {
    for (int attempt = 0; attempt < tries; ++attempt) {
      const size_t before = Opened().size();
      if (!ClickAt(kSiteLink)) return false;
      WaitFor([&] { return Opened().size() > before; }, kLimit);
      if (LastOpened() == address) return true;
    }
    return false;
  }

  int orders_ = 0;
};

// ---------------------------------------------------------------------------------------------
// JsCallClient from the game page.

TEST_F(GamePageTest, TitleAndLinkFollowTheCodesThatActAndNothingElse) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  // The page of the platform's API host is shown.
  EXPECT_TRUE(Near(AwaitPixel(kScene, kSceneColour), kSceneColour));
  const Pixels initial = Settled(kTitleText);

  // Two arguments: the value is the code itself, so the title becomes the configured one, "-"
  // and "6".
  ASSERT_TRUE(Call("game", "JsCallClient", {"6", "公会战"}));
  const Pixels title_6 = NewTitle(initial);
  // Three: the second is the value.
  ASSERT_TRUE(Call("game", "JsCallClient", {"6", "一二三四五六七八九十", "extra"}));
  const Pixels title_long = NewTitle(title_6);
  EXPECT_GT(TextEnd(display_.Capture(), kTitleText), kTitleText.x + 120) << "the value is drawn";

  // Calls that change nothing: the code as a script number, a code that is none, the member's
  // name in lower case, a value that is no text, code 4 with a local path or with its own code
  // as the value, and the other members of the game page.
  struct Quiet {
    const char* member;
    std::vector<Json::Value> args;
  };
  const std::vector<Quiet> quiet = {
      {"JsCallClient", {6, "number", "extra"}},
      {"JsCallClient", {"12", "twelve", "extra"}},
      {"jscallclient", {"6", "lower", "extra"}},
      {"JsCallClient", {"6", 7, "extra"}},
      {"JsCallClient", {"4", "/home/player/readme.txt", "extra"}},
      {"JsCallClient", {"4", "http://two.arguments.test/"}},
      {"JsCallClient", {"3", "three", "extra"}},
      {"JsCallClient", {"5", 5, "extra"}},
      {"JsCallClient", {}},
      {"Ro360Zedo", {}},
  };
  for (const Quiet& call : quiet) {
    const std::optional<Json::Value> made = Call("game", call.member, call.args);
    ASSERT_TRUE(made) << call.member;
    EXPECT_EQ((*made)["member"],
              call.member == std::string("jscallclient") ? "undefined" : "function")
        << (*made)["args"];
  }
  EXPECT_TRUE(AwaitReport([](const Json::Value& report) {
                return report["event"] == "order-failed" && report["call"] == "jscallclient";
              }).has_value());
  std::this_thread::sleep_for(kGrace);
  EXPECT_EQ(Shot(kTitleText), title_long);
  EXPECT_TRUE(StillRunning());
  // The link button still opens the configured site.
  EXPECT_TRUE(LinkOpens(Url("/"), 1)) << LastOpened();

  // The title of the two-argument call again, from three arguments.
  ASSERT_TRUE(Call("game", "JsCallClient", {"6", "6", "extra"}));
  EXPECT_EQ(NewTitle(title_long), title_6);

  // An http address becomes the link button's address.
  const std::string news = "http://news.example.test/today?from=game";
  ASSERT_TRUE(Call("game", "JsCallClient", {"4", news, "extra"}));
  EXPECT_TRUE(LinkOpens(news)) << LastOpened();
  EXPECT_TRUE(StillRunning());
}

// The page's own timer ends the game without a question, and no launcher follows. The timer
// runs long enough for the client to let go of the script context of the chat page's last
// call (WebKit does so some seconds after a call), which must not end the game either.
TEST_F(GamePageTest, CodeOneFromAPageTimerEndsTheGameWithoutQuestion) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(AwaitReport("getGsName", "/gm/chat").has_value());
  ASSERT_TRUE(Call("game", "JsCallClient", {"1"}, 15000));
  EXPECT_TRUE(EndsCleanly()) << Err();
  EXPECT_TRUE(AwaitReport([](const Json::Value& report) {
                return report["event"] == "order" && report["args"] == "[\"1\"]";
              }).has_value());
  EXPECT_EQ(ClientProcesses(), 0);
  EXPECT_EQ(Err().find("确定要退出游戏吗"), std::string::npos) << "asked: " << Err();
}

TEST_F(GamePageTest, CodeTwoEndsTheGameAndRelaunchesTheClient) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(Call("game", "JsCallClient", {"2"}));
  EXPECT_TRUE(EndsCleanly()) << Err();
  EXPECT_EQ(ClientProcesses(), 1);
  EXPECT_TRUE(RelaunchedIntoTheLauncher());
}

// ---------------------------------------------------------------------------------------------
// The GM chat.

TEST_F(GamePageTest, ChatNamesTheGmButtonWhichBlinksOnNewMessagesUntilOpened) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(AwaitReport("getGsName", "/gm/chat").has_value());

  const XWindowId chat = OpenChat();
  ASSERT_NE(chat, 0u) << Err();
  EXPECT_EQ(display_.Property(chat, "WM_TRANSIENT_FOR"), std::to_string(game));
  EXPECT_NE(display_.Property(chat, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"),
            std::string::npos);
  EXPECT_TRUE(ChatNamed(chat, "客服小美"));

  // A repeated name leaves the button where it was.
  ASSERT_TRUE(Call("chat", "getGsName", {"小美"}));
  ASSERT_TRUE(ChatNamed(chat, "小美"));
  const Pixels short_name = Settled(kGmButtonRoom);
  ASSERT_TRUE(Call("chat", "getGsName", {"客服小美"}));
  ASSERT_TRUE(ChatNamed(chat, "客服小美"));
  ASSERT_TRUE(Call("chat", "getGsName", {"小美"}));
  ASSERT_TRUE(ChatNamed(chat, "小美"));
  EXPECT_TRUE(WaitFor([&] { return Shot(kGmButtonRoom) == short_name; }, kLimit));

  // A 300-character name widens the button only up to the server list button.
  const Pixels band = Settled(kTitleBandLeft);
  ASSERT_TRUE(Call("chat", "getGsName", {std::string(300, 'W')}));
  EXPECT_TRUE(ChatNamed(chat, std::string(255, 'W')));
  EXPECT_TRUE(WaitFor([&] { return Shot(kGmButtonRoom) != short_name; }, kLimit));
  Settled(kGmButtonRoom);
  EXPECT_EQ(Shot(kTitleBandLeft), band) << "the title bar's left part was covered";

  // Its close button hides the chat.
  const std::optional<XRect> frame = display_.Frame(chat);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(ClickAt({frame->x + kChatCloseButton.x, frame->y + kChatCloseButton.y}));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(chat); }, kLimit));
  EXPECT_FALSE(Blinks());

  // A new message makes the hidden chat's button blink; opening the chat stops it.
  ASSERT_TRUE(Call("chat", "getNewMsg", {}));
  EXPECT_TRUE(Blinks());
  ASSERT_EQ(OpenChat(), chat);
  EXPECT_TRUE(display_.IsOnScreen(chat));
  Settled(kGmButtonRoom);
  EXPECT_FALSE(Blinks());
  EXPECT_TRUE(StillRunning());
}

// ---------------------------------------------------------------------------------------------
// Closing.

TEST_F(GamePageTest, ClosingAsksAndOnlyOkRelaunchesTheClient) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();

  // The window manager's close asks with the executable's name; Cancel (the default) keeps all.
  ASSERT_TRUE(display_.RequestClose(game));
  XWindowId question = AwaitQuestion(game, "launcher");
  ASSERT_NE(question, 0u) << Err();
  EXPECT_NE(Err().find("launcher: 确定要退出游戏吗？"), std::string::npos) << Err();
  EXPECT_EQ(display_.Property(question, "WM_TRANSIENT_FOR"), std::to_string(game));
  ASSERT_TRUE(display_.Keys("Return"));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(question); }, kLimit));

  // The close button asks with the configured title.
  ASSERT_TRUE(ClickAt(kCloseButton));
  question = AwaitQuestion(game, "演示游戏");
  ASSERT_NE(question, 0u) << Err();
  EXPECT_NE(Err().find("演示游戏: 确定要退出游戏吗？"), std::string::npos) << Err();
  ASSERT_TRUE(display_.Keys("Return"));
  EXPECT_TRUE(WaitFor([&] { return !display_.IsOnScreen(question); }, kLimit));
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(display_.IsOnScreen(game));
  // The chat still works: it opens and its page still names it.
  const XWindowId chat = OpenChat();
  ASSERT_NE(chat, 0u) << Err();
  ASSERT_TRUE(Call("chat", "getGsName", {"还在"}));
  EXPECT_TRUE(ChatNamed(chat, "还在"));

  ASSERT_TRUE(ClickAt(kCloseButton));
  question = AwaitQuestion(game, "演示游戏");
  ASSERT_NE(question, 0u) << Err();
  ASSERT_TRUE(display_.Keys("alt+o"));
  EXPECT_TRUE(EndsCleanly()) << Err();
  EXPECT_TRUE(RelaunchedIntoTheLauncher());
}

// ---------------------------------------------------------------------------------------------
// Only the platform's API host.

// A game address on "localhost" while the API host is 127.0.0.1, opened straight from firstUrl
// (the launcher hands no such address over): the game window opens, but neither shows the page
// nor gives it window.external.
TEST_F(GamePageTest, AGamePageFromAnotherHostIsNeitherShownNorGivenTheBridge) {
  const std::string other_host = "http://localhost:" + std::to_string(platform_.port());
  SetSetting("global", "firstUrl", other_host + "/game/play?user=demo&skey=42&t=1");
  ASSERT_TRUE(Launch()) << Err();

  const XWindowId game = GameWindow(kLimit);
  ASSERT_NE(game, 0u) << Err();
  const std::optional<Json::Value> load = AwaitReport([&](const Json::Value& report) {
    return report["event"] == "load" && report["page"] == "/game/play" &&
           report["url"].asString().rfind(other_host, 0) == 0;
  });
  ASSERT_TRUE(load);
  EXPECT_EQ((*load)["external"], "none");
  const std::optional<Json::Value> made = Call("game", "JsCallClient", {"6", "6", "extra"});
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)["member"], "none");

  // No later event of this window follows the page's completion, so the scene gets as long to
  // appear as a trusted page's scene does.
  EXPECT_FALSE(WaitFor(
      [&] { return Near(display_.Capture().At(kScene.x, kScene.y), kSceneColour); }, kLimit));
  EXPECT_TRUE(StillRunning());
}

// On another port of the API host: shown, given window.external, sent the client's calls.
TEST_F(GamePageTest, AGamePageOnAnotherPortOfTheApiHostIsShownAndTalksWithTheClient) {
  const DemoPlatformProcess api;
  SetSetting("global", "urlplatform", api.base_url() + "/api/");
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  EXPECT_TRUE(Near(AwaitPixel(kScene, kSceneColour), kSceneColour));
  const std::optional<Json::Value> load = AwaitReport("load", "/game/play");
  ASSERT_TRUE(load);
  EXPECT_EQ((*load)["external"], "object JsCallClient getGsName getNewMsg Ro360Zedo");

  ASSERT_TRUE(ClickAt(kScene, 3));
  EXPECT_TRUE(AwaitReport("isReady", "/game/play").has_value());
  ASSERT_TRUE(Call("game", "JsCallClient", {"1"}));
  EXPECT_TRUE(EndsCleanly()) << Err();
}

// A GM chat page on a subdomain of the API host names the GM button. The client runs in a mount
// namespace of its own whose hosts file gives loopback the names.
TEST_F(GamePageTest, AGmChatPageOnASubdomainOfTheApiHostNamesTheGmButton) {
  if (geteuid() != 0) GTEST_SKIP() << "a hosts file of the client's own needs root";
  const DemoPlatformProcess api({"--chat-host", "chat.api.test"});
  const std::string hosts = temp_ / "hosts";
  WriteFileText(hosts, "127.0.0.1 localhost api.test chat.api.test\n::1 localhost\n");
  wrapper_ = {"/usr/bin/unshare",
              "--mount",
              "--",
              "/bin/sh",
              "-c",
              "mount --bind \"$0\" /etc/hosts && exec \"$@\"",
              hosts};
  const std::string api_host = "http://api.test:" + std::to_string(api.port());
  SetSetting("global", "urlplatform", api_host + "/api/");
  SetSetting("global", "firstUrl", api_host + "/game/play?user=demo&skey=42&t=1");
  ASSERT_TRUE(Launch()) << Err();
  ASSERT_NE(GameWindow(kLimit), 0u) << Err();

  const bool named = WaitFor(
      [&] {
        for (const Json::Value& report : api.Reports()) {
          if (report["event"] == "getGsName" &&
              report["url"].asString().rfind("http://chat.api.test:", 0) == 0) {
            return true;
          }
        }
        return false;
      },
      kLimit);
  ASSERT_TRUE(named) << Err();
  const XWindowId chat = OpenChat();
  ASSERT_NE(chat, 0u) << Err();
  EXPECT_TRUE(ChatNamed(chat, "客服小美"));
}

// The game page's new windows go to the system browser when they are web addresses, and
// nowhere else; the game page stays.
TEST_F(GamePageTest, NewWindowsOfTheGamePageOpenInTheSystemBrowserOnly) {
  SetSetting("global", "firstUrl", Url("/game/play/windows.html"));
  ASSERT_TRUE(Launch()) << Err();
  ASSERT_NE(GameWindow(kLimit), 0u) << Err();
  // Laid out at the page's full width: shown, below the title band.
  const std::optional<Json::Value> layout = AwaitReport([&](const Json::Value& report) {
    return (report["event"] == "load" || report["event"] == "resize") &&
           report["page"] == "/game/play/windows.html" &&
           report["width"] == std::to_string(kGameWidth);
  });
  ASSERT_TRUE(layout) << Err();
  const std::vector<std::string> opened = UseNewWindowControls([&](const std::string& id) {
    const std::optional<XRect> control = ParsePlace((*layout)["place_" + id].asString());
    if (!control) return std::optional<Point>();
    return std::optional<Point>(Point{kWorkArea.x + control->x + control->width / 2,
                                      kPageTop + control->y + control->height / 2});
  });

  EXPECT_EQ(opened, (std::vector<std::string>{"https://pay.example/top-up?from=page",
                                              "http://forum.example/thread?id=7"}));
  EXPECT_TRUE(StillRunning());
}

}  // namespace
}  // namespace launcher::testing
