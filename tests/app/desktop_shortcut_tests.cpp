/*
 * Runs EnsureDesktopShortcut on a fake platform and checks which shortcut it creates, if one at
 * all. A table varies the title, the start directory, the desktop and the shortcuts already there;
 * the parameterised test scripts the fake from a row, makes the call once and reads back what the
 * fake recorded. A separate test swaps in Windows-style paths and another extension.
 */
#include "app/desktop_shortcut.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/fake/fake_platform.h"

namespace launcher {
namespace {

constexpr char kExecutable[] = "/opt/Game/launcher";
constexpr char kDesktop[] = "/home/player/Desktop";

std::string OnDesktop(const std::string& name) { return std::string(kDesktop) + "/" + name; }

// The defaults describe an ordinary start with an empty desktop, so a row names just what differs.
// A row that leaves out `written` expects that nothing is created. Designated initializers must
// keep the order of the fields here.
struct ShortcutCase {
  std::string name;
  std::string title = "Game";
  std::string start_directory = "/opt/Game";
  std::optional<std::string> desktop = kDesktop;
  // Shortcuts to elsewhere listed before `files`.
  size_t filler = 0;
  // Shortcut path and target; a target of nullopt stands for a shortcut that cannot be read.
  std::vector<std::pair<std::string, std::optional<std::string>>> files = {};
  std::optional<std::string> written =
      std::nullopt;  // the shortcut file expected, nothing when none
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ShortcutCase& test_case, std::ostream* out) { *out << test_case.name; }

class EnsureDesktopShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(EnsureDesktopShortcutTest, WritesAShortcutOnlyWhenNoneLeadsToTheExecutable) {
  const ShortcutCase& test_case = GetParam();
  platform::fake::FakePlatform platform;
  platform.files.set_executable_path(kExecutable);
  platform.shortcuts.set_desktop_directory(test_case.desktop);
  // The fillers lead elsewhere and push `files` back in the listing: with 999 of them the first
  // entry of `files` is the 1000th listed, with 1000 it is the 1001st.
  for (size_t i = 0; i < test_case.filler; ++i) {
    platform.shortcuts.AddShortcut(OnDesktop("other" + std::to_string(i) + ".lnk"), "/bin/true");
  }
  for (const auto& [file, target] : test_case.files) platform.shortcuts.AddShortcut(file, target);
  platform::Services services = platform.services();

  EnsureDesktopShortcut(services, test_case.start_directory, test_case.title);

  const auto& created = platform.shortcuts.created();
  if (!test_case.written) {
    EXPECT_TRUE(created.empty());
    // Leaving here keeps the empty `written` from being dereferenced below.
    return;
  }
  // Must be fatal, because the lines below index the first element.
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].shortcut, *test_case.written);
  EXPECT_EQ(created[0].target, kExecutable);
  EXPECT_FALSE(created[0].icon.has_value());
}

// Paths are compared exactly: a start directory or target differing only in case does not match,
// so a shortcut is still written. The search covers 1000 entries, so a match in place 1001 goes
// unseen and a second shortcut appears. An existing Game.lnk that leads elsewhere does not block
// writing to that same name. In titles, separators, reserved characters and the tab each become
// one underscore while dots stay: "../../etc/cron" gives ".._.._etc_cron".
INSTANTIATE_TEST_SUITE_P(
    DesktopShortcut, EnsureDesktopShortcutTest,
    ::testing::Values(
        ShortcutCase{.name = "EmptyDesktopGetsOneNamedAfterTheTitle",
                     .written = OnDesktop("Game.lnk")},
        ShortcutCase{.name = "StartedInTheDesktopFolderDoesNothing", .start_directory = kDesktop},
        ShortcutCase{.name = "DesktopFolderDifferingInCaseStillCounts",
                     .start_directory = "/home/player/desktop",
                     .written = OnDesktop("Game.lnk")},
        ShortcutCase{.name = "UnknownDesktopDoesNothing", .desktop = std::nullopt},
        ShortcutCase{
            .name = "ShortcutUnderAnotherNameListedFirst",
            .files = {{OnDesktop("Play.lnk"), kExecutable}, {OnDesktop("x.lnk"), "/bin/x"}}},
        ShortcutCase{.name = "ShortcutUnderAnotherNameListedLast",
                     .filler = 5,
                     .files = {{OnDesktop("Play.lnk"), kExecutable}}},
        ShortcutCase{.name = "TargetDifferingInCaseDoesNotCount",
                     .files = {{OnDesktop("Play.lnk"), "/opt/game/launcher"}},
                     .written = OnDesktop("Game.lnk")},
        ShortcutCase{.name = "UnreadableShortcutDoesNotCount",
                     .files = {{OnDesktop("Broken.lnk"), std::nullopt}},
                     .written = OnDesktop("Game.lnk")},
        ShortcutCase{.name = "TitleFilePointingElsewhereIsReplaced",
                     .files = {{OnDesktop("Game.lnk"), "/opt/Other/launcher"}},
                     .written = OnDesktop("Game.lnk")},
        ShortcutCase{
            .name = "EmptyTitleWritesTheBareExtension", .title = "", .written = OnDesktop(".lnk")},
        ShortcutCase{.name = "ThousandthListedIsExamined",
                     .filler = 999,
                     .files = {{OnDesktop("Play.lnk"), kExecutable}}},
        ShortcutCase{.name = "BeyondTheFirstThousandIsNotExamined",
                     .filler = 1000,
                     .files = {{OnDesktop("Play.lnk"), kExecutable}},
                     .written = OnDesktop("Game.lnk")},
        ShortcutCase{.name = "TitleCannotClimbOutOfTheDesktop",
                     .title = "../../etc/cron",
                     .written = OnDesktop(".._.._etc_cron.lnk")},
        ShortcutCase{.name = "TitleLosesWhatAFileNameCannotHold",
                     .title = "a\\b:c*d?e\"f<g>h|i\tj",
                     .written = OnDesktop("a_b_c_d_e_f_g_h_i_j.lnk")},
        ShortcutCase{.name = "ChineseTitleIsKept",
                     .title = "演示游戏",
                     .written = OnDesktop("演示游戏.lnk")}),
    [](const ::testing::TestParamInfo<ShortcutCase>& case_info) { return case_info.param.name; });

// The separator and the extension come from the platform services, not from constants: the
// directory and "Game" are joined with a backslash, and ".desktop" takes the place of the ".lnk"
// seen in the table.
TEST(DesktopShortcut, FileNameFollowsThePlatform) {
  platform::fake::FakePlatform platform;
  platform.files.set_separator('\\');
  platform.files.set_executable_path("C:\\Games\\launcher.exe");
  platform.shortcuts.set_desktop_directory("C:\\Users\\player\\Desktop");
  platform.shortcuts.set_extension(".desktop");
  platform::Services services = platform.services();

  EnsureDesktopShortcut(services, "C:\\Games", "Game");

  ASSERT_EQ(platform.shortcuts.created().size(), 1u);
  EXPECT_EQ(platform.shortcuts.created()[0].shortcut, "C:\\Users\\player\\Desktop\\Game.desktop");
}

}  // namespace
}  // namespace launcher
