// The game window on the fake window system, with the demo skin as the player gets it: start-up,
// layout and states, keys, the boss key and tray, closing, the page's calls and the blink.
#include "game/game_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "linux/iconv_text_codec.h"
#include "linux/openssl_md5.h"
#include "linux/png_image_decoder.h"
#include "platform/message_box.h"
#include "support/archive_fixture.h"
#include "support/fake/fake_platform.h"
#include "support/fake/fake_window_system.h"
#include "support/fake/recording_painter.h"
#include "support/packed_client.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using platform::Point;
using platform::Rect;
using platform::ScriptValue;
using platform::fake::FakeWebView;
using platform::fake::FakeWindow;
using platform::fake::FakeWindowSystem;
using testing::ZipSource;

constexpr char kExecutable[] = "/games/demo/launcher";
constexpr char kGameAddress[] = "http://127.0.0.1:8765/game/play?user=demo&skey=42&t=1";
constexpr Rect kWorkArea{0, 24, 1280, 800};

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A change to the demo skin's settings: the first `from` in config/cg.txt becomes `to`.
struct SettingsEdit {
  std::string from;
  std::string to;
};

// The demo skin's entries, less the one named, with the settings edited.
std::vector<ZipSource> DemoSkin(const std::string& missing = "", const SettingsEdit& edit = {}) {
  std::vector<ZipSource> entries;
  for (const auto& file : fs::directory_iterator(fs::path(DEMO_SKIN_DIR) / "config")) {
    const std::string name = "config/" + file.path().filename().string();
    if (name == missing) continue;
    std::vector<uint8_t> bytes = FileBytes(file.path());
    if (name == "config/cg.txt" && !edit.from.empty()) {
      std::string text(bytes.begin(), bytes.end());
      const size_t at = text.find(edit.from);
      EXPECT_NE(at, std::string::npos) << edit.from;
      if (at != std::string::npos) text.replace(at, edit.from.size(), edit.to);
      bytes.assign(text.begin(), text.end());
    }
    entries.push_back({name, std::move(bytes)});
  }
  return entries;
}

class CountingUrlCache : public platform::UrlCache {
 public:
  void Clear() override { ++clears; }
  int clears = 0;
};

ScriptValue Text(const std::string& text) {
  return {.type = ScriptValue::Type::kString, .text = text, .payload = 0};
}

class GameDialogTest : public ::testing::Test {
 protected:
  void Install(const std::string& missing = "", const SettingsEdit& edit = {}) {
    platform_.files.set_executable_path(kExecutable);
    platform_.files.SetFile(kExecutable, testing::PackedClient(DemoSkin(missing, edit)));
    ASSERT_TRUE(config_.OpenPackage() && config_.LoadIni("config/cg.txt") &&
                config_.ParseSettings());
    windows_.set_work_area(kWorkArea);
    windows_.set_screen_size({1280, 800});
  }

  // Runs the window with the player's part; returns the window's result.
  int Run(const std::function<void(CGameDialog&, FakeWindow&)>& play) {
    dialog_.SetStartAddress(kGameAddress);
    windows_.set_modal_script([&](FakeWindow& window) { play(dialog_, window); });
    return dialog_.DoModal();
  }

  FakeWebView& Page(FakeWindow& window) { return *window.web_views().front(); }

  // The game page of the platform's API host has loaded.
  FakeWebView& LoadedPage(FakeWindow& window) {
    Page(window).FireDocumentComplete(kGameAddress);
    return Page(window);
  }

  platform::Services WireRealDecoders() {
    platform_.images = &decoder_;
    platform_.text = &codec_;
    platform_.md5 = &md5_;
    return platform_.services();
  }

  // Keys pressed in `window` (the game window's, or the GM chat's): the function keys run the
  // game window's slots and never reach the page; typing, Enter and Escape go on to the page.
  void ExpectTheGamesKeys(CGameDialog& dialog, FakeWindow& window) {
    const auto key = [&](int virtual_key) {
      return window.events().OnKeyDown(
          {.virtual_key = virtual_key, .modifiers = {}, .for_web_view = true});
    };
    EXPECT_TRUE(key(platform::kVkF1 + 7));  // F8: full screen
    EXPECT_TRUE(dialog.GetPlacement().IsFullScreen());
    EXPECT_TRUE(key(platform::kVkF1 + 10));  // F11, the menu's: back
    EXPECT_FALSE(dialog.GetPlacement().IsFullScreen());
    EXPECT_TRUE(key(platform::kVkF1 + 8));  // F9: only the boss key runs slot 9
    EXPECT_FALSE(dialog.IsHiddenToTray());
    EXPECT_TRUE(key(platform::kVkF1));  // empty slot
    EXPECT_FALSE(key('A'));
    EXPECT_FALSE(key(platform::kVkReturn));
    EXPECT_FALSE(key(platform::kVkEscape));
    EXPECT_TRUE(windows_.end_modal_calls().empty());
  }

  // A request of the game window's start-up, as the platform receives it.
  std::string RequestAddress(std::optional<std::string> (PlatformApiClient::*query)()) {
    platform::fake::FakePlatform probe;
    probe.md5 = &md5_;
    platform::Services services = probe.services();
    GlobalSettings settings = config_.GetSettings();
    PlatformApiClient client(services, settings);
    client.ExtractServerKey(kGameAddress);
    (client.*query)();
    return probe.http.requested_urls().back();
  }

  bool Visible(CGameDialog& dialog, int32_t type) {
    CxSkinButton* button = dialog.FindButtonByTag(type);
    return button != nullptr && button->IsWindowVisible();
  }

  platform::linux_backend::PngImageDecoder decoder_;
  platform::linux_backend::IconvTextCodec codec_;
  platform::linux_backend::OpenSslMd5 md5_;
  platform::fake::FakePlatform platform_;
  platform::Services services_ = WireRealDecoders();
  LauncherConfig config_{services_};
  FakeWindowSystem windows_;
  CountingUrlCache cache_;
  CGameDialog dialog_{
      {.config = config_, .services = services_, .windows = windows_, .url_cache = cache_}};
};

TEST_F(GameDialogTest, StartsMaximizedWithTheStateButtonsOfThatState) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    EXPECT_EQ(window.spec().role, "game");
    EXPECT_EQ(window.Bounds(), kWorkArea);
    EXPECT_EQ(window.title(), "演示游戏");
    EXPECT_EQ(dialog.GetPlacement().Mode(), GameWindowMode::kMaximized);
    EXPECT_TRUE(Visible(dialog, kRestoreButton));
    for (int32_t type : {kMaximizeButton, kServerListButton, kGmChatButton}) {
      EXPECT_FALSE(Visible(dialog, type)) << type;
    }
    EXPECT_EQ(dialog.GetMinimumSize(), (platform::Size{1000, 640}));
    EXPECT_TRUE(windows_.HasHotKey());
    EXPECT_TRUE(windows_.hot_key_modifiers().alt);
    EXPECT_EQ(windows_.hot_key_virtual_key(), 'D');
    // The close button sits at the right edge of the maximized window.
    EXPECT_EQ(dialog.FindButtonByTag(kCloseButton)->GetRect(), (Rect{1252, 0, 1280, 26}));
    // No platform reply here: the title is the configured one.
    EXPECT_EQ(dialog.GetTitle(), "演示游戏");
  });
}

// The platform's answers for the player's and the server's names; nothing for a transport error.
struct NamesCase {
  std::string name;
  std::optional<std::string> user_reply;
  std::optional<std::string> server_reply;
  std::string user_name;  // drawn right-aligned in the title bar
  std::string title;
};

void PrintTo(const NamesCase& names, std::ostream* out) { *out << names.name; }

class NamesTest : public GameDialogTest, public ::testing::WithParamInterface<NamesCase> {
 protected:
  void Serve(std::optional<std::string> (PlatformApiClient::*query)(),
             const std::optional<std::string>& reply) {
    const std::string address = RequestAddress(query);
    if (!reply) return platform_.http.FailTransport(address);
    platform_.http.Respond(address, reply->empty() ? 500 : 200, *reply);
  }
};

// The window is on screen with its frame and the configured title before the platform has
// answered; each name is filled in when it arrives, and a request without an answer leaves the
// name empty and the title the configured one.
TEST_P(NamesTest, TheWindowShowsFirstAndTheNamesFollow) {
  const NamesCase& names = GetParam();
  Install();
  Serve(&PlatformApiClient::QueryUserName, names.user_reply);
  Serve(&PlatformApiClient::QueryServerName, names.server_reply);
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.FinishNameQueries();
    EXPECT_EQ(window.shows(), (std::vector<int>{platform::kSwShow}));
    EXPECT_EQ(dialog.GetTitle(), "演示游戏");
    EXPECT_EQ(dialog.GetUserName(), "");
    windows_.RunPosted();
    EXPECT_EQ(dialog.GetUserName(), names.user_name);
    EXPECT_EQ(dialog.GetTitle(), names.title);
    platform::fake::RecordingPainter painter;
    window.events().OnPaint(painter, kWorkArea);
    ASSERT_GE(painter.texts.size(), 2u);
    EXPECT_EQ(painter.texts[0].text, names.title);
    EXPECT_EQ(painter.texts[1].text, names.user_name);
  });
}

const char kUserReply[] = R"({"errno":"0","data":{"user_name":"逍遥剑客"}})";
const char kServerReply[] = R"({"servername":"青龙一区"})";

INSTANTIATE_TEST_SUITE_P(
    GameDialog, NamesTest,
    ::testing::Values(NamesCase{"BothAnswer", kUserReply, kServerReply, "逍遥剑客",
                                "演示游戏青龙一区"},
                      NamesCase{"TheUserNameFails", "", kServerReply, "", "演示游戏青龙一区"},
                      NamesCase{"TheServerNameFails", kUserReply, "", "逍遥剑客", "演示游戏"},
                      NamesCase{"NeitherArrives", std::nullopt, std::nullopt, "", "演示游戏"}),
    [](const ::testing::TestParamInfo<NamesCase>& case_info) { return case_info.param.name; });

// The page's title comes after the server's name; a late server name leaves it alone.
TEST_F(NamesTest, ALateServerNameLeavesThePagesTitle) {
  Install();
  Serve(&PlatformApiClient::QueryServerName, kServerReply);
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.FinishNameQueries();
    platform::ScriptBridge& bridge = *LoadedPage(window).bridge();
    bridge.Invoke(*bridge.GetIdOfName("JsCallClient"), {Text("6"), Text("第二章"), Text("x")});
    windows_.RunPosted();
    EXPECT_EQ(dialog.GetServerName(), "青龙一区");
    EXPECT_EQ(dialog.GetTitle(), "演示游戏-第二章");
  });
}

// The launcher goes once the game window is on screen, and only then: not again when the window
// comes back from the tray.
TEST_F(GameDialogTest, TellsOnceThatItIsOnScreen) {
  Install();
  int told = 0;
  dialog_.SetOnScreen([&] { ++told; });
  windows_.set_modal_script([&](FakeWindow&) {
    EXPECT_EQ(told, 1);
    windows_.PressHotKey();
    windows_.PressHotKey();
  });
  dialog_.SetStartAddress(kGameAddress);
  dialog_.DoModal();
  EXPECT_EQ(told, 1);
}

TEST_F(GameDialogTest, TheGamePageOpensHiddenWithTheBridgeForTheApiHostOnly) {
  Install();
  Run([&](CGameDialog&, FakeWindow& window) {
    const std::vector<std::string> expected = {"bounds 3,27,3,27", "redraw off",
                                               "navigate about:blank", "bridge 127.0.0.1 +http",
                                               std::string("navigate ") + kGameAddress};
    const std::vector<std::string>& log = Page(window).log();
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5), expected);
  });
}

TEST_F(GameDialogTest, OnlyADocumentOfTheApiHostShowsThePage) {
  Install();
  struct Case {
    std::string url;
    bool main_frame;
    bool shown;
  };
  // The demo platform is http://127.0.0.1:8765: an IP address, matched exactly, on any port.
  const std::vector<Case> cases = {
      {"about:blank", true, false},
      {"http://login.example/redirect", true, false},
      {"http://127.0.0.2:8765/game/play", true, false},
      {"http://login.example/?next=http://127.0.0.1:8765/", true, false},
      {"http://127.0.0.1:9999/game/play", true, true},
      {"https://127.0.0.1:8443/game/play", true, true},
      {"http://127.0.0.1:8765/game/frame.html", false, true},
      {kGameAddress, true, true},
  };
  for (const Case& c : cases) {
    CountingUrlCache cache;
    FakeWindowSystem windows;
    windows.set_work_area(kWorkArea);
    CGameDialog dialog(
        {.config = config_, .services = services_, .windows = windows, .url_cache = cache});
    windows.set_modal_script([&](FakeWindow& window) {
      FakeWebView& page = *window.web_views().front();
      page.FireDocumentComplete(c.url, c.main_frame);
      EXPECT_EQ(page.redraw(), c.shown) << c.url;
      // Hidden, the page keeps the zero size it opened with.
      EXPECT_EQ(page.bounds(), c.shown ? (Rect{0, 27, 1280, 776}) : (Rect{3, 27, 3, 27})) << c.url;
    });
    dialog.DoModal();
  }
}

// Two monitors side by side, the primary on the left; each has a panel, the second one is
// larger.
constexpr Rect kPrimaryWorkArea{0, 24, 1280, 800};
constexpr Rect kSecondScreen{1280, 0, 2560, 1024};
constexpr Rect kSecondWorkArea{1280, 0, 2560, 984};
const std::vector<platform::Monitor> kTwoMonitors = {
    {.screen = {0, 0, 1280, 800}, .work_area = kPrimaryWorkArea},
    {.screen = kSecondScreen, .work_area = kSecondWorkArea},
};

TEST_F(GameDialogTest, OpensMaximizedOnTheLaunchersMonitorElseOnThePointers) {
  Install();
  windows_.set_monitors(kTwoMonitors);
  struct Case {
    const char* name;
    std::optional<Rect> launcher;
    std::optional<Point> pointer;
    Rect opened;
  };
  const Case cases[] = {
      {"launcher on the second", Rect{1500, 300, 1900, 600}, Point{10, 10}, kSecondWorkArea},
      {"launcher mostly on the primary", Rect{1000, 300, 1400, 600}, Point{2000, 10},
       kPrimaryWorkArea},
      {"no launcher: the pointer's", std::nullopt, Point{2000, 900}, kSecondWorkArea},
      {"no launcher, no pointer: the primary", std::nullopt, std::nullopt, kPrimaryWorkArea},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    windows_.set_pointer(test.pointer);
    CGameDialog dialog(
        {.config = config_, .services = services_, .windows = windows_, .url_cache = cache_});
    if (test.launcher) dialog.OpenOnMonitorOf(*test.launcher);
    dialog.SetStartAddress(kGameAddress);
    windows_.set_modal_script([&](FakeWindow& window) {
      EXPECT_EQ(window.spec().bounds, test.opened);
      EXPECT_EQ(window.Bounds(), test.opened);
      EXPECT_EQ(dialog.GetPlacement().Mode(), GameWindowMode::kMaximized);
    });
    dialog.DoModal();
    dialog.FinishNameQueries();
  }
}

TEST_F(GameDialogTest, MaximizeAndFullScreenFillTheMonitorTheWindowIsOn) {
  Install();
  windows_.set_monitors(kTwoMonitors);
  dialog_.OpenOnMonitorOf({1500, 300, 1900, 600});
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.OnCommand(kGameButtonIdBase + kFullScreenButton);
    EXPECT_EQ(window.Bounds(), kSecondScreen);
    dialog.OnCommand(kGameButtonIdBase + kFullScreenButton);
    EXPECT_EQ(window.Bounds(), kSecondWorkArea);
    // The first restore centres the minimum size on the same monitor.
    dialog.OnCommand(kGameButtonIdBase + kRestoreButton);
    EXPECT_EQ(window.Bounds(), (Rect{1420, 172, 2420, 812}));

    // The player moves the normal window onto the primary monitor, mostly.
    window.SetBounds({500, 100, 1500, 740});
    windows_.RunPosted();
    dialog.OnCommand(kGameButtonIdBase + kMaximizeButton);
    EXPECT_EQ(window.Bounds(), kPrimaryWorkArea);
    dialog.OnCommand(kGameButtonIdBase + kFullScreenButton);
    EXPECT_EQ(window.Bounds(), (Rect{0, 0, 1280, 800}));
    dialog.OnCommand(kGameButtonIdBase + kFullScreenButton);
    EXPECT_EQ(window.Bounds(), kPrimaryWorkArea);
    dialog.OnCommand(kGameButtonIdBase + kRestoreButton);
    EXPECT_EQ(window.Bounds(), (Rect{500, 100, 1500, 740}));
  });
}

class StartFailureTest : public GameDialogTest,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(StartFailureTest, EndsTheWindowAfterThePicturesMessage) {
  Install(GetParam());
  bool played = false;
  EXPECT_EQ(Run([&](CGameDialog&, FakeWindow&) { played = true; }), platform::kIdCancel);
  EXPECT_TRUE(played);
  EXPECT_EQ(platform_.messages.shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MissingPicture, StartFailureTest,
                         ::testing::Values("config/style.png", "config/logo.png"));

TEST_F(GameDialogTest, CommandsMoveBetweenTheThreeStates) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.OnCommand(kGameButtonIdBase + kRestoreButton);
    EXPECT_EQ(window.Bounds(), (Rect{140, 92, 1140, 732}));
    EXPECT_TRUE(Visible(dialog, kMaximizeButton));
    EXPECT_FALSE(Visible(dialog, kRestoreButton));
    // Normal: the close button keeps clear of the right frame edge.
    EXPECT_EQ(dialog.FindButtonByTag(kCloseButton)->GetRect(), (Rect{969, 0, 997, 26}));

    dialog.OnCommand(kGameButtonIdBase + kFullScreenButton);
    EXPECT_EQ(window.Bounds(), (Rect{0, 0, 1280, 800}));
    for (CxSkinButton* button : dialog.GetButtons()) EXPECT_FALSE(button->IsWindowVisible());
    EXPECT_FALSE(Page(window).redraw());  // not loaded yet: still hidden
    dialog.OnCommand(kGameButtonIdBase + kFullScreenButton);
    EXPECT_EQ(window.Bounds(), (Rect{140, 92, 1140, 732}));
    // Leaving full screen shows the server list button for good; the GM chat button waits for
    // the page's getGsName.
    EXPECT_TRUE(Visible(dialog, kServerListButton));
    EXPECT_FALSE(Visible(dialog, kGmChatButton));
    EXPECT_FALSE(Visible(dialog, kRestoreButton));

    dialog.OnCommand(kGameButtonIdBase + kMaximizeButton);
    EXPECT_EQ(window.Bounds(), kWorkArea);
    EXPECT_TRUE(Visible(dialog, kRestoreButton));
  });
}

// The window system's maximize and restore (its menu, Win+Up, a snap to the screen's top) take
// the window's own ways, with their bounds and state buttons; each only from the state it
// leaves, so a restore of the normal window leaves it where the player put it. The system may
// not size the window below the game's minimum.
TEST_F(GameDialogTest, TheSystemsMaximizeAndRestoreAreTheWindowsOwn) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::WindowEvents& events = window.events();
    EXPECT_EQ(events.MinimumSize(), (platform::Size{1000, 640}));
    events.OnMaximizeRequested();
    EXPECT_EQ(window.Bounds(), kWorkArea);
    events.OnRestoreRequested();
    EXPECT_EQ(window.Bounds(), (Rect{140, 92, 1140, 732}));
    EXPECT_TRUE(Visible(dialog, kMaximizeButton));
    EXPECT_FALSE(Visible(dialog, kRestoreButton));

    const Rect moved{100, 50, 1150, 700};
    window.SetBounds(moved);
    events.OnRestoreRequested();
    EXPECT_EQ(window.Bounds(), moved);
    events.OnMaximizeRequested();
    EXPECT_EQ(window.Bounds(), kWorkArea);
    EXPECT_TRUE(dialog.GetPlacement().IsMaximized());
    EXPECT_TRUE(Visible(dialog, kRestoreButton));
    EXPECT_FALSE(Visible(dialog, kMaximizeButton));
    events.OnRestoreRequested();
    EXPECT_EQ(window.Bounds(), moved);
  });
}

// The system's menu shows the state the window is in, which only the window knows.
TEST_F(GameDialogTest, TheWindowSystemHearsTheWindowsState) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    const platform::WindowEvents& events = window.events();
    EXPECT_EQ(events.State(), platform::WindowState::kMaximized);
    dialog.RestoreNormal();
    EXPECT_EQ(events.State(), platform::WindowState::kNormal);
    dialog.EnterFullScreen();
    EXPECT_EQ(events.State(), platform::WindowState::kFullScreen);
  });
}

TEST_F(GameDialogTest, TheShownPageFollowsTheLayout) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    FakeWebView& page = LoadedPage(window);
    EXPECT_EQ(page.bounds(), (Rect{0, 27, 1280, 776}));
    dialog.RestoreNormal();
    dialog.Relayout();
    EXPECT_EQ(page.bounds(), (Rect{3, 27, 997, 635}));
    dialog.EnterFullScreen();
    EXPECT_EQ(page.bounds(), (Rect{0, 0, 1280, 800}));
  });
}

// GTK tells the window of every change of its bounds afterwards, the core's own SetBounds
// included, while the core has already laid itself out: the second call changes nothing.
TEST_F(GameDialogTest, TheWindowSystemsReportOfTheCoresOwnBoundsChangesNothing) {
  struct Step {
    const char* name;
    int button;
    Rect window;
    Rect page;
    bool laid_out_again;  // full screen has no layout of its own
  };
  const Step steps[] = {
      {"restore", kRestoreButton, {140, 92, 1140, 732}, {3, 27, 997, 635}, true},
      {"full screen", kFullScreenButton, {0, 0, 1280, 800}, {0, 0, 1280, 800}, false},
      {"back from full screen", kFullScreenButton, {140, 92, 1140, 732}, {3, 27, 997, 635}, true},
      {"maximize", kMaximizeButton, kWorkArea, {0, 27, 1280, 776}, true},
  };
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    FakeWebView& page = LoadedPage(window);
    windows_.RunPosted();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      dialog.OnCommand(kGameButtonIdBase + step.button);
      const bool maximized = dialog.GetPlacement().IsMaximized();
      const int layouts = window.invalidate_all_count();

      windows_.RunPosted();

      EXPECT_EQ(window.invalidate_all_count() > layouts, step.laid_out_again);
      EXPECT_EQ(window.Bounds(), step.window);
      EXPECT_EQ(page.bounds(), step.page);
      EXPECT_EQ(dialog.GetPlacement().IsMaximized(), maximized);
    }
  });
}

// What asks for a layout or a state while the game is in full screen: the page's calls, and
// the actions a function key may be bound to.
struct FullScreenInterruption {
  const char* name;
  std::function<void(CGameDialog&, platform::ScriptBridge&)> ask;
  bool returns_maximized;  // where leaving full screen goes from the maximized start
};

void PrintTo(const FullScreenInterruption& interruption, std::ostream* out) {
  *out << interruption.name;
}

class FullScreenHoldTest : public GameDialogTest,
                           public ::testing::WithParamInterface<FullScreenInterruption> {};

TEST_P(FullScreenHoldTest, KeepsTheScreenThePageOverItAndTheButtonsHidden) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    FakeWebView& page = LoadedPage(window);
    dialog.EnterFullScreen();
    GetParam().ask(dialog, *page.bridge());
    EXPECT_TRUE(dialog.GetPlacement().IsFullScreen());
    EXPECT_EQ(window.Bounds(), (Rect{0, 0, 1280, 800}));
    EXPECT_EQ(page.bounds(), (Rect{0, 0, 1280, 800}));
    for (CxSkinButton* button : dialog.GetButtons()) EXPECT_FALSE(button->IsWindowVisible());

    dialog.LeaveFullScreen();
    if (GetParam().returns_maximized) {
      EXPECT_EQ(window.Bounds(), kWorkArea);
      EXPECT_TRUE(Visible(dialog, kRestoreButton));
      EXPECT_FALSE(Visible(dialog, kMaximizeButton));
    } else {
      EXPECT_EQ(window.Bounds(), (Rect{140, 92, 1140, 732}));
      EXPECT_FALSE(Visible(dialog, kRestoreButton));
      EXPECT_TRUE(Visible(dialog, kMaximizeButton));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    PageCallsAndKeys, FullScreenHoldTest,
    ::testing::Values(FullScreenInterruption{"Ro360Zedo",
                                             [](CGameDialog&, platform::ScriptBridge& bridge) {
                                               bridge.Invoke(*bridge.GetIdOfName("Ro360Zedo"), {});
                                             },
                                             true},
                      FullScreenInterruption{"JsCallClientTitle",
                                             [](CGameDialog&, platform::ScriptBridge& bridge) {
                                               bridge.Invoke(*bridge.GetIdOfName("JsCallClient"),
                                                             {Text("6"), Text("一区"), Text("")});
                                             },
                                             true},
                      FullScreenInterruption{"Restore",
                                             [](CGameDialog& dialog, platform::ScriptBridge&) {
                                               dialog.RunAction(GameAction::kRestore);
                                             },
                                             false},
                      // The system's restore (Win+Down) chooses nothing: full screen is no
                      // maximized window to the system.
                      FullScreenInterruption{"SystemRestore",
                                             [](CGameDialog& dialog, platform::ScriptBridge&) {
                                               dialog.OnRestoreRequested();
                                             },
                                             true},
                      FullScreenInterruption{"RestoreThenMaximize",
                                             [](CGameDialog& dialog, platform::ScriptBridge&) {
                                               dialog.RunAction(GameAction::kRestore);
                                               dialog.RunAction(GameAction::kMaximize);
                                             },
                                             true}),
    [](const ::testing::TestParamInfo<FullScreenInterruption>& param) {
      return std::string(param.param.name);
    });

TEST_F(GameDialogTest, FunctionKeysRunTheirSlotAndNeverReachThePage) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) { ExpectTheGamesKeys(dialog, window); });
}

TEST_F(GameDialogTest, CommandsFromOutsideRunTheWindowsOwnActions) {
  Install();
  windows_.QueueMessageBoxAnswer(platform::kIdCancel);
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    window.events().OnCommand(1529);  // none of the set
    EXPECT_FALSE(dialog.GetPlacement().IsFullScreen());
    window.events().OnCommand(1528);
    EXPECT_TRUE(dialog.GetPlacement().IsFullScreen());
    window.events().OnCommand(1528);
    EXPECT_FALSE(dialog.GetPlacement().IsFullScreen());
    window.events().OnCommand(1527);
    ASSERT_EQ(windows_.message_boxes().size(), 1u);
    EXPECT_EQ(windows_.message_boxes()[0].caption, config_.GetSettings().clearFlashTitle);
    EXPECT_EQ(cache_.clears, 0);
    window.events().OnCommand(1530);
    EXPECT_TRUE(dialog.IsHiddenToTray());
    EXPECT_TRUE(windows_.HasTrayIcon());
    EXPECT_TRUE(windows_.end_modal_calls().empty());
  });
}

// The setting holds 63 bytes counted in GBK, 31 Chinese characters, which the tip's 64 keep.
TEST_F(GameDialogTest, TheTrayTipIsCountedInTheGamesCodePage) {
  std::string tip;
  for (int i = 0; i < 40; ++i) tip += "龙";
  Install("", {.from = "notityTitle=演示游戏", .to = "notityTitle=" + tip});
  Run([&](CGameDialog& dialog, FakeWindow&) {
    dialog.HideToTray();
    EXPECT_EQ(windows_.tray_tip(), tip.substr(0, 31 * 3));
  });
}

TEST_F(GameDialogTest, TheBossKeyHidesToTheTrayAndBringsTheWindowBack) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    windows_.PressHotKey();
    EXPECT_TRUE(dialog.IsHiddenToTray());
    EXPECT_EQ(window.shows().back(), platform::kSwHide);
    EXPECT_TRUE(windows_.HasTrayIcon());
    EXPECT_EQ(windows_.tray_tip(), "演示游戏");
    windows_.PressHotKey();
    EXPECT_FALSE(dialog.IsHiddenToTray());
    EXPECT_EQ(window.shows().back(), platform::kSwShow);
    EXPECT_FALSE(windows_.HasTrayIcon());

    dialog.OnCommand(kGameButtonIdBase + kTrayButton);
    windows_.ClickTrayIcon();
    EXPECT_FALSE(dialog.IsHiddenToTray());
    EXPECT_FALSE(windows_.HasTrayIcon());
  });
}

struct DesktopHooksCase {
  std::string name;
  bool hot_key = true;
  bool tray = true;
};

void PrintTo(const DesktopHooksCase& hooks, std::ostream* out) { *out << hooks.name; }

class GameDialogHooksTest : public GameDialogTest,
                            public ::testing::WithParamInterface<DesktopHooksCase> {};

// The window hides only where its icon or the boss key can bring it back, and whichever of
// them there is does.
TEST_P(GameDialogHooksTest, HidesOnlyWhereItCanComeBack) {
  const DesktopHooksCase& hooks = GetParam();
  Install();
  windows_.set_hot_key_taken(!hooks.hot_key);
  windows_.set_without_tray(!hooks.tray);
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.OnCommand(kGameButtonIdBase + kTrayButton);
    EXPECT_EQ(windows_.HasTrayIcon(), hooks.tray);
    if (!hooks.hot_key && !hooks.tray) {
      EXPECT_FALSE(dialog.IsHiddenToTray());
      for (int show : window.shows()) EXPECT_NE(show, platform::kSwHide);
      return;
    }
    EXPECT_TRUE(dialog.IsHiddenToTray());
    EXPECT_EQ(window.shows().back(), platform::kSwHide);
    if (hooks.tray) {
      windows_.ClickTrayIcon();
    } else {
      windows_.PressHotKey();
    }
    EXPECT_FALSE(dialog.IsHiddenToTray());
    EXPECT_EQ(window.shows().back(), platform::kSwShow);
    EXPECT_FALSE(windows_.HasTrayIcon());
  });
}

INSTANTIATE_TEST_SUITE_P(Desktops, GameDialogHooksTest,
                         ::testing::Values(DesktopHooksCase{"TrayOnly", false, true},
                                           DesktopHooksCase{"HotKeyOnly", true, false},
                                           DesktopHooksCase{"Neither", false, false}),
                         [](const ::testing::TestParamInfo<DesktopHooksCase>& case_info) {
                           return case_info.param.name;
                         });

// The page may end the game while it is hidden: its icon goes with it.
TEST_F(GameDialogTest, AHiddenWindowThatEndsTakesItsTrayIconAlong) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    windows_.PressHotKey();
    ASSERT_TRUE(windows_.HasTrayIcon());
    dialog.OnJsCallClient({.code = 1, .text = std::nullopt, .payload = std::nullopt});
    EXPECT_FALSE(windows_.HasTrayIcon());
    EXPECT_EQ(windows_.end_modal_calls().size(), 1u);
  });
}

struct CloseCase {
  std::string name;
  std::function<void(CGameDialog&, FakeWindow&)> ask;
  std::string caption;
};

class ClosingTest : public GameDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTest, AsksThenRelaunchesTheClientAndEnds) {
  Install();
  windows_.QueueMessageBoxAnswer(platform::kIdCancel);
  const int result = Run([&](CGameDialog& dialog, FakeWindow& window) {
    GetParam().ask(dialog, window);
    EXPECT_TRUE(windows_.end_modal_calls().empty());
    EXPECT_TRUE(platform_.processes.starts().empty());
    GetParam().ask(dialog, window);
  });
  EXPECT_EQ(result, platform::kIdOk);
  ASSERT_EQ(windows_.message_boxes().size(), 2u);
  EXPECT_EQ(windows_.message_boxes()[1].caption, GetParam().caption);
  EXPECT_EQ(windows_.message_boxes()[1].text, "确定要退出游戏吗？");
  EXPECT_EQ(windows_.message_boxes()[1].flags, platform::kMbQuestionFlags);
  ASSERT_EQ(platform_.processes.starts().size(), 1u);
  EXPECT_EQ(platform_.processes.starts()[0].command.program, kExecutable);
  EXPECT_TRUE(platform_.processes.starts()[0].command.arguments.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ThreeWays, ClosingTest,
    ::testing::Values(
        CloseCase{"CloseButton",
                  [](CGameDialog& dialog, FakeWindow&) {
                    dialog.OnCommand(kGameButtonIdBase + kCloseButton);
                  },
                  "演示游戏"},
        CloseCase{"ConfirmClose", [](CGameDialog& dialog, FakeWindow&) { dialog.ConfirmClose(); },
                  "演示游戏"},
        // Another program's command, sent to the window itself.
        CloseCase{"CommandFromOutside",
                  [](CGameDialog&, FakeWindow& window) { window.events().OnCommand(1526); },
                  "演示游戏"},
        // The window manager's close box: the executable's name, which has no extension here.
        CloseCase{"WindowManager",
                  [](CGameDialog&, FakeWindow& window) { window.events().OnCloseRequested(); },
                  "launcher"}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return param.param.name; });

TEST_F(GameDialogTest, JsCallClientCodesAct) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::ScriptBridge& bridge = *LoadedPage(window).bridge();
    const int call = *bridge.GetIdOfName("JsCallClient");
    // 4: a web address becomes the page link's address; anything else changes nothing. The
    // value is the second of three arguments: with two, the value read is the code itself.
    bridge.Invoke(call, {Text("4"), Text("file:///etc/passwd"), Text("")});
    bridge.Invoke(call, {Text("4"), Text("http://news.example/")});
    EXPECT_EQ(dialog.FindButtonByTag(kPageLinkButton)->GetLinkAddress(), "http://127.0.0.1:8765/");
    bridge.Invoke(call, {Text("4"), Text("HTTPS://news.example/a;b"), Text("")});
    EXPECT_EQ(dialog.FindButtonByTag(kPageLinkButton)->GetLinkAddress(),
              "HTTPS://news.example/a&b");
    // 6 with a value and one more argument: the value is the second argument.
    bridge.Invoke(call, {Text("6"), Text("青龙一区"), Text("x")});
    EXPECT_EQ(dialog.GetTitle(), "演示游戏-青龙一区");
    EXPECT_TRUE(windows_.end_modal_calls().empty());
    bridge.Invoke(call, {Text("2")});
  });
  EXPECT_EQ(platform_.processes.starts().size(), 1u);
  EXPECT_EQ(windows_.end_modal_calls().size(), 1u);
}

// A page calling for the relaunch in a loop: one new client and one end, however often it
// asks before the window has gone; a close question's OK afterwards starts none either.
TEST_F(GameDialogTest, ARelaunchAskedAThousandTimesStartsOneClient) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::ScriptBridge& bridge = *LoadedPage(window).bridge();
    const int call = *bridge.GetIdOfName("JsCallClient");
    for (int i = 0; i < 1000; ++i) bridge.Invoke(call, {Text("2")});
    windows_.QueueMessageBoxAnswer(platform::kIdOk);
    dialog.ConfirmClose();
  });
  EXPECT_EQ(platform_.processes.starts().size(), 1u);
  EXPECT_EQ(windows_.end_modal_calls().size(), 1u);
}

// Code 4 takes only what the player's browser may be given as it stands.
TEST_F(GameDialogTest, JsCallClientFourRefusesLinksWithUnsafeBytes) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::ScriptBridge& bridge = *LoadedPage(window).bridge();
    const int call = *bridge.GetIdOfName("JsCallClient");
    for (const std::string refused :
         {"http://news.example/a b", "http://news.example/\"onclick=\"x", "http://news.example/'",
          "http://news.example/<b>", "http://news.example/a\\b", "http://news.example/{a|b}^`",
          "http://news.example/\t", "http://news.example/\xe6\x96\xb0"}) {
      bridge.Invoke(call, {Text("4"), Text(refused), Text("")});
      EXPECT_EQ(dialog.FindButtonByTag(kPageLinkButton)->GetLinkAddress(), "http://127.0.0.1:8765/")
          << refused;
    }
    bridge.Invoke(call, {Text("4"), Text("http://news.example/%E6%96%B0%20a"), Text("")});
    EXPECT_EQ(dialog.FindButtonByTag(kPageLinkButton)->GetLinkAddress(),
              "http://news.example/%E6%96%B0%20a");
  });
}

// Thousands of titles and chat names a second from the pages: the latest wins, the window is
// laid out once a frame, and the page calls cost no layout of their own.
TEST_F(GameDialogTest, PageChangesAreLaidOutOnceAFrameTheLatestWinning) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::ScriptBridge& bridge = *LoadedPage(window).bridge();
    const int call = *bridge.GetIdOfName("JsCallClient");
    windows_.RunPosted();
    const size_t timers = windows_.timers().size();
    const int layouts = window.invalidate_all_count();
    const int get_name = *bridge.GetIdOfName("getGsName");
    for (int i = 0; i < 10000; ++i) {
      bridge.Invoke(call, {Text("6"), Text("第" + std::to_string(i) + "区"), Text("")});
      bridge.Invoke(get_name, {Text("客服" + std::to_string(i))});
    }
    bridge.Invoke(*bridge.GetIdOfName("Ro360Zedo"), {});
    EXPECT_EQ(dialog.GetTitle(), "演示游戏-第9999区");
    EXPECT_EQ(window.invalidate_all_count(), layouts);
    EXPECT_EQ(dialog.GetGmChat()->GetTitle(), "");
    EXPECT_FALSE(dialog.FindButtonByTag(kGmChatButton)->IsWindowVisible());
    ASSERT_EQ(windows_.timers().size(), timers + 1);
    const auto& [frame, timer] = *windows_.timers().rbegin();
    EXPECT_EQ(timer.interval_ms, 16u);
    windows_.FireTimer(frame);
    EXPECT_EQ(dialog.GetGmChat()->GetTitle(), "客服9999");
    EXPECT_TRUE(dialog.FindButtonByTag(kGmChatButton)->IsWindowVisible());
    EXPECT_EQ(window.invalidate_all_count(), layouts + 1);
    EXPECT_EQ(windows_.timers().size(), timers);
    // A title alone lays nothing out: only its place is drawn again, as often as the window
    // system draws.
    window.clear_invalidations();
    bridge.Invoke(call, {Text("6"), Text("青龙一区"), Text("")});
    EXPECT_EQ(dialog.GetTitle(), "演示游戏-青龙一区");
    EXPECT_EQ(windows_.timers().size(), timers);
    EXPECT_EQ(window.invalidate_all_count(), layouts + 1);
    EXPECT_EQ(window.invalidations(), (std::vector<Rect>{{38, 6, 278, 22}}));
  });
}

TEST_F(GameDialogTest, JsCallClientOneEndsWithoutQuestionOrRelaunch) {
  Install();
  EXPECT_EQ(Run([&](CGameDialog&, FakeWindow& window) {
              platform::ScriptBridge& bridge = *LoadedPage(window).bridge();
              bridge.Invoke(*bridge.GetIdOfName("JsCallClient"), {Text("1")});
            }),
            platform::kIdOk);
  EXPECT_TRUE(windows_.message_boxes().empty());
  EXPECT_TRUE(platform_.processes.starts().empty());
}

TEST_F(GameDialogTest, RightClicksOnThePageAreReportedRelativeToIt) {
  Install();
  Run([&](CGameDialog&, FakeWindow& window) {
    FakeWebView& page = LoadedPage(window);
    EXPECT_TRUE(page.FireRightButton(true, {100, 24 + 27 + 10}, true));
    EXPECT_TRUE(page.FireRightButton(false, {100, 24 + 27 + 10}));
    // The title band lies above the page: nothing is reported.
    window.events().OnMouse({.action = platform::MouseAction::kDown,
                             .button = platform::MouseButton::kRight,
                             .client = {100, 10},
                             .screen = {100, 34},
                             .modifiers = {}});
    const std::vector<FakeWebView::PageCall> expected = {
        {"clientCallJs", {"2", "100", "10", "1"}},
        {"isReady", {}},
        {"clientCallJs", {"3", "100", "10", "0"}},
        {"isReady", {}},
    };
    EXPECT_EQ(page.page_calls(), expected);
  });
}

// Page calls reach the main frame's game document only: a frame of the platform shows the page
// but takes no calls, and a main-frame page of another host stops them until a game document
// of the main frame comes back.
TEST_F(GameDialogTest, RightClicksReachOnlyAGameDocumentOfTheMainFrame) {
  Install();
  Run([&](CGameDialog&, FakeWindow& window) {
    FakeWebView& page = Page(window);
    const Point on_page{100, 24 + 27 + 10};
    struct Step {
      std::string url;
      bool main_frame;
      bool reported;
    };
    const std::vector<Step> steps = {
        {"http://127.0.0.1:8765/game/frame.html", false, false},
        {"http://127.0.0.1:9999/game/play", true, true},
        {"http://ads.example/frame.html", false, true},
        {"http://login.example/relogin", true, false},
        {"http://127.0.0.1:8765/game/frame.html", false, false},
        {kGameAddress, true, true},
        {"about:blank", true, false},
    };
    for (const Step& step : steps) {
      page.FireDocumentComplete(step.url, step.main_frame);
      const size_t before = page.page_calls().size();
      EXPECT_TRUE(page.FireRightButton(true, on_page));
      EXPECT_EQ(page.page_calls().size() - before, step.reported ? 2u : 0u) << step.url;
    }
  });
}

TEST_F(GameDialogTest, DoubleClickOnTheTitleBandSwitchesStatesButNotOnAButton) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    const auto double_click = [&](Point screen) {
      const Rect bounds = window.Bounds();
      window.events().OnMouse({.action = platform::MouseAction::kDoubleClick,
                               .button = platform::MouseButton::kLeft,
                               .client = {screen.x - bounds.left, screen.y - bounds.top},
                               .screen = screen,
                               .modifiers = {}});
    };
    double_click({1210, 30});  // the minimize button: a double click is its click
    window.events().OnMouse({.action = platform::MouseAction::kUp,
                             .button = platform::MouseButton::kLeft,
                             .client = {1210, 6},
                             .screen = {1210, 30},
                             .modifiers = {}});
    EXPECT_TRUE(dialog.GetPlacement().IsMaximized());
    EXPECT_EQ(window.shows().back(), platform::kSwMinimize);
    double_click({600, 30});
    EXPECT_FALSE(dialog.GetPlacement().IsMaximized());
    double_click({600, 92 + 10});
    EXPECT_TRUE(dialog.GetPlacement().IsMaximized());
  });
}

// The normal window is 1000 x 640 in the middle of the work area, at (140, 92); its frame
// pieces are 6 wide at the top corners, 3 at the sides and 4 x 5 at the bottom corners.
TEST_F(GameDialogTest, ThePressOnTheFrameMovesOrSizesTheNormalWindow) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.RestoreNormal();
    ASSERT_EQ(window.Bounds(), (Rect{140, 92, 1140, 732}));
    for (const Point client : {Point{460, 18}, Point{1, 308}, Point{999, 639}}) {
      window.Mouse(platform::MouseAction::kDown, platform::MouseButton::kLeft, client);
    }
    EXPECT_EQ(
        window.move_or_resize_codes(),
        (std::vector<int>{platform::kHtCaption, platform::kHtLeft, platform::kHtBottomRight}));
    Rect narrow{140, 92, 500, 300};
    window.events().OnSizing(narrow);
    EXPECT_EQ(narrow, (Rect{140, 92, 1140, 732}));
  });
}

// The title-bar buttons lie on the title band: the hit test must give them to the client area,
// or a press on one would move the window instead. The minimize button of the normal window
// sits 84 + 3 pixels left of its right edge, 28 x 26 at the top.
TEST_F(GameDialogTest, TheHitTestKeepsTitleBarButtonsClickable) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.RestoreNormal();
    const Point minimize{1000 - 87 + 14, 13};
    window.Mouse(platform::MouseAction::kDown, platform::MouseButton::kLeft, minimize);
    window.Mouse(platform::MouseAction::kUp, platform::MouseButton::kLeft, minimize);
    EXPECT_EQ(window.shows().back(), platform::kSwMinimize);
    EXPECT_TRUE(window.move_or_resize_codes().empty());

    window.Mouse(platform::MouseAction::kDown, platform::MouseButton::kLeft, {460, 13});
    EXPECT_EQ(window.move_or_resize_codes(), std::vector<int>{platform::kHtCaption});
  });
}

TEST_F(GameDialogTest, TheGmButtonBlinksByAlternatingItsRestingFace) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    CxSkinButton& button = *dialog.FindButtonByTag(kGmChatButton);
    dialog.StartGmBlink();
    ASSERT_EQ(windows_.timers().size(), 1u);
    const auto& [timer_id, timer] = *windows_.timers().begin();
    EXPECT_EQ(timer.interval_ms, 500u);
    Bitmap sheet;
    ASSERT_TRUE(config_.LoadImage("config/style.png", sheet));
    // The GM button's cell: 64 x 22 at (286, 0) of the sheet, its frames 22 + 3 pixels apart.
    const auto face = [&](int frame) {
      std::vector<uint32_t> pixels;
      for (int y = frame * 25; y < frame * 25 + 22; ++y) {
        const auto row = sheet.pixels.begin() + y * sheet.width + 286;
        pixels.insert(pixels.end(), row, row + 64);
      }
      return pixels;
    };
    ASSERT_NE(face(0), face(2));
    // Each tick swaps which face rests: the mouse-over face first, then the normal one.
    for (int frame : {2, 0, 2}) {
      windows_.FireTimer(timer_id);
      EXPECT_TRUE(button.IsWindowVisible());
      platform::fake::RecordingPainter painter;
      button.DrawItem(painter);
      ASSERT_EQ(painter.blits.size(), 1u);
      EXPECT_EQ(painter.blits[0].bitmap->pixels, face(frame)) << frame;
    }
    dialog.StopGmBlink();
    EXPECT_TRUE(windows_.timers().empty());
    EXPECT_FALSE(dialog.IsBlinking());
  });
}

TEST_F(GameDialogTest, PaintsTheTitleBandTitleAndPlayerNameAndNothingInFullScreen) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::fake::RecordingPainter maximized;
    window.events().OnPaint(maximized, kWorkArea);
    ASSERT_FALSE(maximized.fills.empty());
    EXPECT_EQ(maximized.fills[0].rect, (Rect{0, 0, 1280, 776}));
    EXPECT_EQ(maximized.blits[0].target, (Rect{0, 0, 1280, 27}));  // the title band
    // The title, the player's name, and the three captioned buttons that are not hidden.
    ASSERT_EQ(maximized.texts.size(), 5u);
    EXPECT_EQ(maximized.texts[0].text, "演示游戏");
    EXPECT_EQ(maximized.texts[0].rect, (Rect{38, 6, 278, 22}));
    EXPECT_EQ(maximized.texts[1].rect, (Rect{304, 6, 404, 22}));
    EXPECT_EQ(maximized.texts[1].align, platform::TextAlign::kRight);

    dialog.EnterFullScreen();
    platform::fake::RecordingPainter full;
    window.events().OnPaint(full, {0, 0, 1280, 800});
    EXPECT_EQ(full.fills.size(), 1u);
    EXPECT_TRUE(full.blits.empty());
    EXPECT_TRUE(full.texts.empty());
  });
}

// The logo is a window of its own over the title bar: where the title's place reaches under it,
// neither the title's fill nor its text covers it.
TEST_F(GameDialogTest, TheLogoLiesAboveTheTitleWhereTheyMeet) {
  Install("", {.from = "titlex=38", .to = "titlex=20"});
  Run([&](CGameDialog&, FakeWindow& window) {
    using Kind = platform::fake::RecordingPainter::Kind;
    platform::fake::RecordingPainter painter;
    window.events().OnPaint(painter, kWorkArea);
    const auto& fills = painter.fills;
    const auto title_fill = std::find_if(fills.begin(), fills.end(), [](const auto& fill) {
      return fill.rect == Rect{20, 6, 260, 22} && fill.colour == platform::MakeColour(82, 7, 11);
    });
    ASSERT_NE(title_fill, fills.end());
    const auto& blits = painter.blits;
    const auto logo = std::find_if(blits.begin(), blits.end(), [](const auto& blit) {
      return blit.target == Rect{10, 3, 30, 23};
    });
    ASSERT_NE(logo, blits.end());
    const size_t logo_at = painter.Position(Kind::kBlit, static_cast<size_t>(logo - blits.begin()));
    EXPECT_GT(logo_at,
              painter.Position(Kind::kFill, static_cast<size_t>(title_fill - fills.begin())));
    ASSERT_FALSE(painter.texts.empty());
    EXPECT_EQ(painter.texts[0].text, "演示游戏");
    EXPECT_GT(logo_at, painter.Position(Kind::kText, 0));
  });
}

class GmChatTest : public GameDialogTest {
 protected:
  // The chat page request the game window's start-up makes, as the platform receives it.
  std::string ChatRequestAddress() {
    return RequestAddress(&PlatformApiClient::QueryGsChatAddress);
  }

  void ServeChatPage() {
    platform_.http.Respond(ChatRequestAddress(), 200,
                           R"({"data":{"gsurl":"http://127.0.0.1:8765/gm/chat.html"}})");
  }

  CGmChatWnd& Chat(CGameDialog& dialog) {
    CGmChatWnd& chat = *dialog.GetGmChat();
    chat.FinishRequest();
    windows_.RunPosted();
    return chat;
  }

  platform::ScriptBridge& Bridge(FakeWindow& window) { return *LoadedPage(window).bridge(); }

  // However wide the name makes it, the GM chat button shows its whole 64 x 22 face.
  static void ExpectWholeFaceOverTheButton(const CxSkinButton& button) {
    platform::fake::RecordingPainter painter;
    button.DrawItem(painter);
    ASSERT_EQ(painter.blits.size(), 1u);
    EXPECT_EQ(painter.blits[0].source, (Rect{0, 0, 64, 22}));
    EXPECT_EQ(painter.blits[0].target, button.GetRect());
  }
};

TEST_F(GmChatTest, IsMadeHiddenAndCentredWithItsPageFromThePlatform) {
  Install();
  ServeChatPage();
  Run([&](CGameDialog& dialog, FakeWindow& game) {
    CGmChatWnd& chat = Chat(dialog);
    FakeWindow& window = *windows_.window("gm-chat");
    EXPECT_EQ(window.spec().owner, &game);
    EXPECT_EQ(window.Bounds(), (Rect{421, 193, 859, 606}));
    EXPECT_TRUE(window.shows().empty());
    EXPECT_EQ(chat.GetCloseButton()->GetRect(), (Rect{404, 2, 432, 28}));
    FakeWebView& page = *window.web_views().front();
    EXPECT_EQ(page.navigations(),
              (std::vector<std::string>{"about:blank", "http://127.0.0.1:8765/gm/chat.html"}));
    EXPECT_EQ(page.trusted().host, "127.0.0.1");
    // Only a document of the platform's host shows, at the page's whole place.
    for (const std::string url : {"about:blank", "http://chat.example/gm/chat.html"}) {
      page.FireDocumentComplete(url);
      EXPECT_EQ(page.bounds(), (Rect{2, 28, 2, 28})) << url;
      EXPECT_FALSE(page.redraw()) << url;
    }
    page.FireDocumentComplete("http://127.0.0.1:8765/gm/chat.html");
    EXPECT_EQ(page.bounds(), (Rect{2, 28, 436, 411}));
    EXPECT_TRUE(page.redraw());
  });
}

// Centred as on the primary monitor, on the second one, where the game window opened.
TEST_F(GmChatTest, IsCentredOnTheGameWindowsMonitor) {
  Install();
  windows_.set_monitors(kTwoMonitors);
  dialog_.OpenOnMonitorOf({1500, 300, 1900, 600});
  Run([&](CGameDialog&, FakeWindow&) {
    EXPECT_EQ(windows_.window("gm-chat")->Bounds(), (Rect{1701, 285, 2139, 698}));
  });
}

TEST_F(GmChatTest, NewWindowsOfTheGameAndChatPagesOpenInThePlayersBrowser) {
  Install();
  ServeChatPage();
  Run([&](CGameDialog& dialog, FakeWindow& game) {
    Chat(dialog);
    LoadedPage(game).FireNewWindow("https://pay.example/top-up");
    FakeWebView& chat = *windows_.window("gm-chat")->web_views().front();
    chat.FireDocumentComplete("http://127.0.0.1:8765/gm/chat.html");
    chat.FireNewWindow("http://forum.example/gm");
    chat.FireNewWindow("javascript:alert(1)");
    EXPECT_EQ(windows_.opened_addresses(),
              (std::vector<std::string>{"https://pay.example/top-up", "http://forum.example/gm"}));
  });
}

struct ChatAddressCase {
  std::string name;
  std::string gsurl;   // as the reply's JSON writes it
  std::string loaded;  // the address the chat page opens; empty: none
};

void PrintTo(const ChatAddressCase& test_case, std::ostream* out) { *out << test_case.gsurl; }

class ChatAddressTest : public GmChatTest, public ::testing::WithParamInterface<ChatAddressCase> {};

// The reply names the chat page: only an absolute web address is loaded.
TEST_P(ChatAddressTest, OnlyAnAbsoluteWebAddressFromTheReplyIsLoaded) {
  Install();
  platform_.http.Respond(ChatRequestAddress(), 200,
                         R"({"data":{"gsurl":)" + GetParam().gsurl + "}}");
  Run([&](CGameDialog& dialog, FakeWindow&) {
    Chat(dialog);
    const std::vector<std::string> expected =
        GetParam().loaded.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{"about:blank", GetParam().loaded};
    EXPECT_EQ(windows_.window("gm-chat")->web_views().front()->navigations(), expected);
  });
}

INSTANTIATE_TEST_SUITE_P(
    GmChat, ChatAddressTest,
    ::testing::Values(ChatAddressCase{"Script", R"j("javascript:alert(document.cookie)")j", ""},
                      ChatAddressCase{"VbScript", R"j("vbscript:msgbox(1)")j", ""},
                      ChatAddressCase{"File", R"j("file:///etc/passwd")j", ""},
                      ChatAddressCase{"UncPath", R"j("\\\\chat.example\\share\\gm.html")j", ""},
                      ChatAddressCase{"RelativePath", R"j("/gm/chat.html")j", ""},
                      ChatAddressCase{"NoScheme", R"j("chat.example/gm")j", ""},
                      ChatAddressCase{"Ftp", R"j("ftp://chat.example/gm")j", ""},
                      ChatAddressCase{"BlankPage", R"j("about:blank")j", ""},
                      ChatAddressCase{"Https", R"j("HTTPS://chat.example/gm?x=1")j",
                                      "HTTPS://chat.example/gm?x=1"},
                      ChatAddressCase{"Http", R"("http://127.0.0.1:8765/gm/chat.html")",
                                      "http://127.0.0.1:8765/gm/chat.html"}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(GmChatTest, WithoutAChatAddressThePageStaysEmpty) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    Chat(dialog);
    EXPECT_TRUE(windows_.window("gm-chat")->web_views().front()->navigations().empty());
  });
}

// Its close button comes from the first title-bar button; without that button's picture the
// window is made bare, without a page either.
TEST_F(GmChatTest, WithoutAPictureForTheFirstButtonTheWindowStaysBare) {
  Install("", {.from = "[gamebutton1]\r\ntype=5\r\nimage=1\r\n",
               .to = "[gamebutton1]\r\ntype=5\r\nimage=99\r\n"});
  ServeChatPage();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    CGmChatWnd& chat = Chat(dialog);
    ASSERT_NE(windows_.window("gm-chat"), nullptr);
    EXPECT_EQ(chat.GetCloseButton(), nullptr);
    EXPECT_EQ(chat.GetBrowser(), nullptr);
    EXPECT_TRUE(windows_.window("gm-chat")->web_views().empty());
    // The game goes on: its chat button still opens the window.
    dialog.OnCommand(kGameButtonIdBase + kGmChatButton);
    EXPECT_TRUE(chat.IsVisible());
  });
}

TEST_F(GmChatTest, TheChatButtonOpensItAndStopsTheBlinkItsCloseButtonHidesIt) {
  Install();
  ServeChatPage();
  Run([&](CGameDialog& dialog, FakeWindow& game) {
    CGmChatWnd& chat = Chat(dialog);
    FakeWindow& window = *windows_.window("gm-chat");
    platform::ScriptBridge& bridge = Bridge(game);
    bridge.Invoke(*bridge.GetIdOfName("getNewMsg"), {});
    EXPECT_TRUE(dialog.IsBlinking());
    dialog.OnCommand(kGameButtonIdBase + kGmChatButton);
    EXPECT_EQ(window.shows().back(), platform::kSwShowNormal);
    EXPECT_FALSE(dialog.IsBlinking());
    // The close button: a click inside it.
    const Point inside{410, 10};
    window.Mouse(platform::MouseAction::kDown, platform::MouseButton::kLeft, inside);
    window.Mouse(platform::MouseAction::kUp, platform::MouseButton::kLeft, inside);
    EXPECT_FALSE(chat.IsVisible());
    EXPECT_EQ(window.shows().back(), platform::kSwHide);
    dialog.OnCommand(kGameButtonIdBase + kGmChatButton);
    EXPECT_TRUE(chat.IsVisible());
    // The same page, not a reloaded one.
    EXPECT_EQ(window.web_views().front()->navigations().size(), 2u);
  });
}

// An owned window stays on screen while its owner hides: the open chat goes and comes back with
// the game window, by the boss key and by the tray; a closed one stays closed.
TEST_F(GmChatTest, AnOpenChatHidesAndComesBackWithTheGameWindow) {
  Install();
  ServeChatPage();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    CGmChatWnd& chat = Chat(dialog);
    FakeWindow& window = *windows_.window("gm-chat");
    windows_.PressHotKey();
    windows_.PressHotKey();
    EXPECT_TRUE(window.shows().empty());

    dialog.OnCommand(kGameButtonIdBase + kGmChatButton);
    windows_.PressHotKey();
    ASSERT_TRUE(dialog.IsHiddenToTray());
    EXPECT_EQ(window.shows().back(), platform::kSwHide);
    windows_.PressHotKey();
    EXPECT_EQ(window.shows().back(), platform::kSwShow);
    EXPECT_TRUE(chat.IsVisible());

    dialog.OnCommand(kGameButtonIdBase + kTrayButton);
    EXPECT_EQ(window.shows().back(), platform::kSwHide);
    windows_.ClickTrayIcon();
    EXPECT_EQ(window.shows().back(), platform::kSwShow);
    EXPECT_EQ(window.shows().size(), 5u);
  });
}

TEST_F(GmChatTest, TheChatsNameWidensTheButtonFromTheRightEndOfItsCell) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& game) {
    Chat(dialog);
    platform::ScriptBridge& bridge = Bridge(game);
    const int get_name = *bridge.GetIdOfName("getGsName");
    // Each name shows with the next frame.
    const auto name = [&](const std::string& text) {
      bridge.Invoke(get_name, {Text(text)});
      windows_.FireTimer(windows_.timers().rbegin()->first);
    };
    name("客服小美");
    CxSkinButton& button = *dialog.FindButtonByTag(kGmChatButton);
    constexpr int32_t kChar = FakeWindowSystem::kDeviceDefaultMaxCharWidth;
    // The cell is 64 wide at x = -384: the button ends at 1280 - 384 + 64.
    EXPECT_EQ(button.GetRect(), (Rect{1280 - 384 + 64 - 4 * kChar, 3, 1280 - 384 + 64, 25}));
    ExpectWholeFaceOverTheButton(button);
    EXPECT_EQ(button.GetWindowText(), "客服小美");
    EXPECT_TRUE(button.IsWindowVisible());
    EXPECT_FALSE(dialog.IsBlinking());
    EXPECT_EQ(dialog.GetGmChat()->GetTitle(), "客服小美");
    // Later names keep the right end where it is, a repeated one the whole button.
    name("小美");
    EXPECT_EQ(button.GetRect(), (Rect{1280 - 384 + 64 - 2 * kChar, 3, 1280 - 384 + 64, 25}));
    name("小美");
    EXPECT_EQ(button.GetRect(), (Rect{1280 - 384 + 64 - 2 * kChar, 3, 1280 - 384 + 64, 25}));
    // A name too long for the title bar stops at the server list button (404 wide 64), which
    // lies right of the title text.
    name(std::string(300, 'W'));
    EXPECT_EQ(button.GetRect(), (Rect{404 + 64, 3, 1280 - 384 + 64, 25}));
    ExpectWholeFaceOverTheButton(button);
    EXPECT_EQ(dialog.GetGmChat()->GetTitle(), std::string(255, 'W'));
    // Leaving full screen keeps it: the page has named the chat.
    dialog.EnterFullScreen();
    dialog.LeaveFullScreen();
    EXPECT_TRUE(button.IsWindowVisible());
  });
}

TEST_F(GmChatTest, FunctionKeysTypedInTheChatRunTheGameWindowsShortcuts) {
  Install();
  ServeChatPage();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    Chat(dialog);
    ExpectTheGamesKeys(dialog, *windows_.window("gm-chat"));
  });
}

TEST_F(GmChatTest, ClosingTheGameTakesTheChatWindowFirst) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow&) {
    Chat(dialog);
    dialog.OnCommand(kGameButtonIdBase + kCloseButton);
    EXPECT_EQ(dialog.GetGmChat(), nullptr);
    EXPECT_EQ(windows_.window("gm-chat"), nullptr);
  });
}

class ServerListTest : public GameDialogTest {
 protected:
  static constexpr int kServerList = kGameButtonIdBase + kServerListButton;

  platform::fake::FakePanel& Panel(FakeWindow& window) {
    EXPECT_EQ(window.panels().size(), 1u);
    return *window.panels().front();
  }
  platform::fake::FakeControl& Item(FakeWindow& window, int id) {
    return *Panel(window).control(id);
  }
};

class ServerListPlacementTest : public ServerListTest, public ::testing::WithParamInterface<int> {};

// 329 x 72 pixels (219 x 44 dialog units), its right edge 21 pixels right of the configured x
// of the server list button, 404, whatever the window's state.
TEST_P(ServerListPlacementTest, FirstMadeBelowItsButtonThenHiddenAndShownInThatPlace) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.OnCommand(GetParam());
    LoadedPage(window);
    EXPECT_TRUE(window.panels().empty());
    for (const bool shown : {true, false, true}) {
      dialog.OnCommand(kServerList);
      ASSERT_EQ(window.panels().size(), 1u);
      EXPECT_EQ(Panel(window).IsVisible(), shown);
      EXPECT_EQ(Panel(window).bounds(), (Rect{96, 32, 96 + 329, 32 + 72}));
      EXPECT_EQ(Item(window, kServerNameId).GetText(), "区服名称");
    }
    // Made, the panel handed the focus back: the game window's page has it.
    EXPECT_EQ(Page(window).log().back(), "focus");
  });
}

INSTANTIATE_TEST_SUITE_P(BothStates, ServerListPlacementTest,
                         ::testing::Values(kGameButtonIdBase + kMaximizeButton,
                                           kGameButtonIdBase + kRestoreButton));

TEST_F(ServerListTest, HoldsTheTemplatesControlsTextsAndColours) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.OnCommand(kServerList);
    const platform::PanelSpec& panel = Panel(window).spec();
    EXPECT_EQ(panel.background, 0u);
    EXPECT_EQ(panel.frame, platform::MakeColour(42, 37, 33));
    EXPECT_EQ(panel.frame_width, 2);  // the inner half of the 4-pixel pen
    struct ControlCase {
      int id;
      platform::ControlKind kind;
      Rect bounds;
      std::string text;
      platform::Colour text_colour;
      platform::Colour background;
      bool notify;
    };
    const platform::Colour gold = platform::MakeColour(212, 165, 95);
    const platform::Colour pale = platform::MakeColour(255, 225, 170);
    const platform::Colour white = platform::MakeColour(255, 255, 255);
    using platform::ControlKind;
    const ControlCase cases[] = {
        {kCurrentServerCaptionId,
         ControlKind::kStatic,
         {12, 13, 119, 26},
         "您当前所在的区服 :",
         gold,
         0,
         false},
        {kOtherServersCaptionId,
         ControlKind::kStatic,
         {14, 41, 107, 54},
         "选择其他服务器 :",
         gold,
         0,
         false},
        {kServerComboId, ControlKind::kComboBox, {120, 37, 246, 352}, "", 0, white, false},
        {kChangeServerId, ControlKind::kPushButton, {255, 36, 324, 59}, "换 服", pale, 0, false},
        {kLogoutId, ControlKind::kStatic, {288, 13, 321, 26}, "[注销]", pale, 0, true},
        {kServerNameId, ControlKind::kStatic, {120, 13, 243, 26}, "区服名称", white, 0, false},
    };
    ASSERT_EQ(Panel(window).controls().size(), std::size(cases));
    for (const ControlCase& c : cases) {
      const platform::ControlSpec& spec = Item(window, c.id).spec();
      EXPECT_EQ(spec.kind, c.kind) << c.id;
      EXPECT_EQ(spec.bounds, c.bounds) << c.id;
      EXPECT_EQ(spec.text, c.text) << c.id;
      EXPECT_EQ(spec.colours.text, c.text_colour) << c.id;
      EXPECT_EQ(spec.colours.background, c.background) << c.id;
      EXPECT_EQ(spec.notify, c.notify) << c.id;
    }
    // The change button wears the three frames of the sheet's 18th cell, 64 x 22.
    for (const Bitmap& face : Item(window, kChangeServerId).spec().faces) {
      EXPECT_EQ(face.width, 64);
      EXPECT_EQ(face.height, 22);
    }
  });
}

TEST_F(ServerListTest, TheEmptyListChangesNothingAndTheEmptyLogOutNeither) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    FakeWebView& page = LoadedPage(window);
    dialog.OnCommand(kServerList);
    const std::vector<std::string> log = page.log();
    Item(window, kChangeServerId).Click();
    Item(window, kLogoutId).Click();
    // Enter and Escape go to the focused control; the panel stays.
    EXPECT_FALSE(window.events().OnKeyDown(
        {.virtual_key = platform::kVkReturn, .modifiers = {}, .for_web_view = false}));
    EXPECT_FALSE(window.events().OnKeyDown(
        {.virtual_key = platform::kVkEscape, .modifiers = {}, .for_web_view = false}));
    EXPECT_TRUE(Panel(window).IsVisible());
    EXPECT_EQ(page.log(), log);
    EXPECT_EQ(Item(window, kServerNameId).GetText(), "区服名称");
    EXPECT_EQ(dialog.GetTitle(), "演示游戏");
    EXPECT_TRUE(dialog.FindButtonByTag(kReloadButton)->IsWindowEnabled());
    EXPECT_TRUE(windows_.end_modal_calls().empty());
    EXPECT_TRUE(platform_.processes.starts().empty());
  });
}

TEST_F(ServerListTest, AChosenServerTakesThePageTheNameAndTheTitleOnceLoaded) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    FakeWebView& page = LoadedPage(window);
    dialog.OnCommand(kServerList);
    CSERVERLISTDLG& list = *dialog.GetServerList();
    const std::string second = "http://127.0.0.1:8765/game/play?user=demo&skey=7";
    const std::string first = "http://127.0.0.1:8765/game/play?user=demo&skey=3";
    ASSERT_TRUE(list.AddServer({.address = second, .name = "二区", .note = ""}));
    ASSERT_TRUE(list.AddServer({.address = first, .name = "一区", .note = ""}));
    // The list sorts its items, the entries follow them.
    EXPECT_EQ(Item(window, kServerComboId).items(), (std::vector<std::string>{"一区", "二区"}));
    EXPECT_EQ(list.GetServers()[0].address, first);

    const size_t opened = page.navigations().size();
    Item(window, kServerComboId).Select(1);
    EXPECT_EQ(page.navigations().size(), opened);  // choosing alone goes nowhere
    Item(window, kChangeServerId).Click();
    EXPECT_EQ(page.navigations().back(), second);
    EXPECT_FALSE(page.redraw());
    EXPECT_FALSE(dialog.FindButtonByTag(kReloadButton)->IsWindowEnabled());
    EXPECT_EQ(Item(window, kServerNameId).GetText(), "二区");
    // The demo title has no "-": it is only reset, without the server's name.
    EXPECT_EQ(dialog.GetTitle(), "演示游戏");

    // While that page loads, another change is ignored.
    Item(window, kServerComboId).Select(0);
    Item(window, kChangeServerId).Click();
    EXPECT_EQ(page.navigations().back(), second);
    EXPECT_EQ(Item(window, kServerNameId).GetText(), "二区");

    page.FireDocumentComplete(second);
    EXPECT_TRUE(page.redraw());
    EXPECT_TRUE(dialog.FindButtonByTag(kReloadButton)->IsWindowEnabled());
    Item(window, kChangeServerId).Click();
    EXPECT_EQ(page.navigations().back(), first);
    // The reload button now reloads the new address.
    page.FireDocumentComplete(first);
    dialog.OnCommand(kGameButtonIdBase + kReloadButton);
    EXPECT_EQ(page.navigations().back(), first);
  });
}

TEST_F(ServerListTest, ALogOutTextRestartsTheClientWithIt) {
  Install();
  const int result = Run([&](CGameDialog& dialog, FakeWindow& window) {
    dialog.OnCommand(kServerList);
    dialog.GetServerList()->SetLogoutText("http://127.0.0.1:8765/logout");
    Item(window, kLogoutId).Click();
    EXPECT_TRUE(windows_.message_boxes().empty());
  });
  EXPECT_EQ(result, platform::kIdOk);
  ASSERT_EQ(platform_.processes.starts().size(), 1u);
  EXPECT_EQ(platform_.processes.starts()[0].command.arguments,
            (std::vector<std::string>{"http://127.0.0.1:8765/logout"}));
}

// The type-18 button at x = -480, 44 pixels wide: its check box lies 20 pixels left of it.
TEST_F(GameDialogTest, TheCheckBoxFollowsItsButtonAndTogglesWithoutEffect) {
  Install();
  Run([&](CGameDialog& dialog, FakeWindow& window) {
    platform::fake::FakeControl* check_box = window.control(kCheckBoxId);
    ASSERT_NE(check_box, nullptr);
    EXPECT_EQ(check_box->spec().kind, platform::ControlKind::kCheckBox);
    EXPECT_EQ(check_box->bounds(), (Rect{1280 - 480 - 20, 6, 1280 - 480 - 6, 20}));
    dialog.OnCommand(kGameButtonIdBase + kRestoreButton);
    // Normal, 1000 wide, the right frame edge (3) excluded.
    const Rect normal{1000 - 3 - 480 - 20, 6, 1000 - 3 - 480 - 6, 20};
    EXPECT_EQ(check_box->bounds(), normal);
    EXPECT_EQ(dialog.GetCheckBoxRect(), normal);
    dialog.EnterFullScreen();
    EXPECT_FALSE(check_box->IsVisible());
    dialog.LeaveFullScreen();
    EXPECT_TRUE(check_box->IsVisible());

    // The player's clicks are the box's own business: the core answers none of them.
    const Rect bounds = window.Bounds();
    const int changes = check_box->core_changes();
    check_box->Click();
    check_box->Click();
    EXPECT_EQ(check_box->core_changes(), changes);
    EXPECT_EQ(window.Bounds(), bounds);
    EXPECT_TRUE(window.panels().empty());
    EXPECT_TRUE(windows_.message_boxes().empty());
    EXPECT_TRUE(windows_.end_modal_calls().empty());
  });
}

}  // namespace
}  // namespace launcher
