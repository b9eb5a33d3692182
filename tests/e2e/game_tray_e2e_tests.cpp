// The boss key and the tray icon of the real packed client's game window, under Xvfb with
// openbox, against the demo platform's game page: with an XEmbed system tray (trayer), with a
// StatusNotifier host on a private session bus, and with neither.
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client_e2e_test.h"
#include "support/status_notifier_host.h"

namespace launcher::testing {
namespace {

class GameTrayTest : public ClientE2eTest {
 protected:
  bool PressBossKey() const { return display_.Keys("alt+d"); }

  bool Hidden(XWindowId game) const {
    return WaitFor([&] { return !display_.IsOnScreen(game); }, kLimit);
  }
  bool Shown(XWindowId game) const {
    return WaitFor([&] { return display_.IsOnScreen(game); }, kLimit);
  }
  // The one icon docked in the tray, or 0.
  XWindowId AwaitDockedIcon() const {
    std::vector<XWindowId> icons;
    WaitFor(
        [&] {
          icons = display_.DockedTrayIcons();
          return icons.size() == 1;
        },
        kLimit);
    return icons.size() == 1 ? icons.front() : 0;
  }
  bool NoDockedIcon() const {
    return WaitFor([&] { return display_.DockedTrayIcons().empty(); }, kLimit);
  }
};

struct IconClick {
  std::string name;
  int button = 1;
  int repeat = 1;
};

// Alt+D hides the game window to the tray, where its icon docks, and brings it back, taking
// the icon away; so does each click the icon answers.
TEST_F(GameTrayTest, BossKeyAndIconClicksBringTheWindowBackFromTheTray) {
  ASSERT_TRUE(display_.StartTrayHost());
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  // An icon made with the window would exist by the time its page has loaded, docked or not.
  EXPECT_TRUE(display_.XEmbedWindows().empty());

  ASSERT_TRUE(PressBossKey());
  ASSERT_TRUE(Hidden(game)) << Err();
  const XWindowId first_icon = AwaitDockedIcon();
  ASSERT_NE(first_icon, 0u) << Err();
  EXPECT_EQ(display_.Property(first_icon, "_NET_WM_NAME"), "演示游戏");  // the notityTitle
  ASSERT_TRUE(PressBossKey());
  EXPECT_TRUE(Shown(game)) << Err();
  EXPECT_TRUE(NoDockedIcon());

  const std::vector<IconClick> clicks = {
      {"left button", 1, 1}, {"right button", 3, 1}, {"double click", 1, 2}};
  for (const IconClick& click : clicks) {
    SCOPED_TRACE(click.name);
    ASSERT_TRUE(PressBossKey());
    ASSERT_TRUE(Hidden(game)) << Err();
    const XWindowId icon = AwaitDockedIcon();
    ASSERT_NE(icon, 0u) << Err();
    const XRect place = display_.Frame(icon).value_or(XRect{});
    ASSERT_TRUE(display_.MovePointer(place.x + place.width / 2, place.y + place.height / 2));
    ASSERT_TRUE(display_.Click(click.button, click.repeat));
    EXPECT_TRUE(Shown(game)) << Err();
    EXPECT_TRUE(NoDockedIcon());
  }

  // A hidden client whose process ends leaves no icon behind.
  ASSERT_TRUE(PressBossKey());
  ASSERT_NE(AwaitDockedIcon(), 0u) << Err();
  ASSERT_TRUE(StillRunning());
  kill(launcher_->pid(), SIGTERM);
  EXPECT_TRUE(NoDockedIcon());
}

// Without a notification area the boss key alone can bring the window back, so it still hides.
TEST_F(GameTrayTest, WithoutATrayTheBossKeyStillHidesAndBringsTheWindowBack) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(PressBossKey());
  EXPECT_TRUE(Hidden(game)) << Err();
  // No icon was made at all: one made without a tray would wait, unshown, for a tray to come.
  EXPECT_TRUE(display_.XEmbedWindows().empty());
  ASSERT_TRUE(PressBossKey());
  EXPECT_TRUE(Shown(game)) << Err();
}

struct BusCase {
  std::string name;
  NotifierBus bus;
};

void PrintTo(const BusCase& bus, std::ostream* out) { *out << bus.name; }

class GameTrayFallbackTest : public GameTrayTest, public ::testing::WithParamInterface<BusCase> {};

// Where a session bus runs but nothing on it shows StatusNotifier items, the icon docks in the
// XEmbed system tray instead.
TEST_P(GameTrayFallbackTest, WithoutAStatusNotifierHostTheIconDocksInTheSystemTray) {
  StatusNotifierHost bus(GetParam().bus);
  session_bus_ = bus.address();
  ASSERT_TRUE(display_.StartTrayHost());
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(PressBossKey());
  ASSERT_TRUE(Hidden(game)) << Err();
  EXPECT_NE(AwaitDockedIcon(), 0u) << Err();
  EXPECT_TRUE(bus.Items().empty());
  // Not even an item that nothing shows: the icon is the tray's alone.
  EXPECT_TRUE(bus.ExportedItems().empty());
  ASSERT_TRUE(PressBossKey());
  EXPECT_TRUE(Shown(game)) << Err();
  EXPECT_TRUE(NoDockedIcon());
}

INSTANTIATE_TEST_SUITE_P(
    Buses, GameTrayFallbackTest,
    ::testing::Values(BusCase{"BareBus", NotifierBus::kBare},
                      BusCase{"WatcherWithoutHost", NotifierBus::kWatcherWithoutHost}),
    [](const ::testing::TestParamInfo<BusCase>& case_info) { return case_info.param.name; });

// Where a StatusNotifier host runs the icon is an item on the session bus, not an XEmbed icon;
// each of the host's activations brings the window back and the item leaves the host.
TEST_F(GameTrayTest, AStatusNotifierHostShowsTheItemAndItsActivationBringsTheWindowBack) {
  StatusNotifierHost host;
  session_bus_ = host.address();
  ASSERT_TRUE(display_.StartTrayHost());  // passed over for the StatusNotifier host
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();

  const std::vector<std::string> activations = {"Activate", "SecondaryActivate"};
  for (size_t round = 1; round <= activations.size(); ++round) {
    const std::string& activation = activations[round - 1];
    SCOPED_TRACE(activation);
    ASSERT_TRUE(PressBossKey());
    ASSERT_TRUE(Hidden(game)) << Err();
    std::optional<NotifierItem> item;
    ASSERT_TRUE(WaitFor(
        [&] {
          const std::vector<NotifierItem> items = host.Items();
          if (items.size() == round) item = items.back();
          return item && host.ItemText(*item, "Status") == "Active";
        },
        kLimit))
        << Err();
    EXPECT_EQ(host.ExportedItems().size(), 1u);
    EXPECT_EQ(host.ItemText(*item, "Title"), "演示游戏");
    EXPECT_EQ(host.ItemText(*item, "IconName"), "launcher-tray");
    const std::string icon_folder = host.ItemText(*item, "IconThemePath").value_or("");
    EXPECT_TRUE(std::filesystem::is_regular_file(icon_folder + "/launcher-tray.png"));
    // Made in the same step as the item, an XEmbed icon would exist before the item is active.
    EXPECT_TRUE(display_.XEmbedWindows().empty());

    ASSERT_TRUE(host.Activate(*item, activation)) << Err();
    EXPECT_TRUE(Shown(game)) << Err();
    EXPECT_TRUE(
        WaitFor([&] { return host.ItemText(*item, "Status").value_or("") != "Active"; }, kLimit));
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(icon_folder); }, kLimit));
  }
}

}  // namespace
}  // namespace launcher::testing
