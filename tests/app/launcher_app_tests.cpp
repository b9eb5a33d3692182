/*
 * Drives LauncherApp through startup and shutdown on a fake platform, with real picture decoding
 * and text conversion, and checks the order of its windows, its messages and its effects on files
 * and shortcuts. A test first scripts the fake, usually by installing a packed client as the
 * running executable, and then calls App(), which builds the application from that state. Results
 * are read from the window log and from what the fake recorded. Two tables cover the window
 * sequences and the startup failures.
 */
#include "app/launcher_app.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "linux/iconv_text_codec.h"
#include "linux/png_image_decoder.h"
#include "recording_windows.h"
#include "support/fake/fake_platform.h"
#include "support/packed_client.h"
#include "support/rgba_png.h"

namespace launcher {
namespace {

using platform::fake::FakePlatform;
using testing::PackedClient;
using testing::RecordingWindows;
using testing::SolidPng;
using testing::TextBytes;
using testing::ZipSource;

constexpr char kExecutable[] = "/work/launcher";
constexpr char kDesktop[] = "/home/player/Desktop";

// The extra lines land inside [global], ahead of [link1], so each must bring its own line ending;
// without it the section header would run on from the last value.
std::string ConfigText(const std::string& global_lines) {
  return "[global]\r\nlinkCount=1\r\ntitle=Demo\r\n" + global_lines + "[link1]\r\ntype=4\r\n";
}

// The two entries a successful start needs; the failure cases further down drop or spoil one of
// them. The unequal sides of the picture let a swap of width and height show.
std::vector<ZipSource> ClientEntries(const std::string& config_text) {
  return {{"config/cg.txt", TextBytes(config_text)},
          {"config/main1.png", SolidPng(7, 5, 0x336699CC)}};
}

std::string Repeat(const std::string& text, size_t count) {
  std::string repeated;
  for (size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// A fake platform with the real picture decoder and GBK codec, and an application on it.
class LauncherAppTest : public ::testing::Test {
 protected:
  // The platform gets pointers to members of this fixture, which stay valid because both are
  // declared before platform_ and so are destroyed after it.
  LauncherAppTest() {
    platform_.images = &decoder_;
    platform_.text = &codec_;
    platform_.files.set_executable_path(kExecutable);
    platform_.shortcuts.set_desktop_directory(kDesktop);
  }

  // Writes to kExecutable, so a test that moves the executable path has to place its package
  // itself.
  void InstallClient(const std::vector<ZipSource>& entries) {
    platform_.files.SetFile(kExecutable, PackedClient(entries));
  }

  // Made on first use, once the test has scripted the platform.
  LauncherApp& App() {
    // Later calls return the same object, so a test can run the startup and then inspect or shut
    // down that very instance.
    if (!app_) {
      services_.emplace(platform_.services());
      app_.emplace(*services_, windows_);
    }
    return *app_;
  }

  // The order of these members matters: destruction runs from the bottom up, so the application
  // goes before the windows and services it was built from, and those before the platform with its
  // decoder and codec.
  platform::linux_backend::PngImageDecoder decoder_;
  platform::linux_backend::IconvTextCodec codec_;
  FakePlatform platform_;
  std::optional<platform::Services> services_;
  RecordingWindows windows_;
  std::optional<LauncherApp> app_;
};

// Rows fill this by position, so the order of the fields is part of the table. A row may stop
// after `log`, which leaves a game window that appears and a launcher without scripted bounds.
struct SequenceCase {
  std::string name;
  std::string global_lines;
  std::vector<std::string> arguments;
  std::string game_address;  // what the launcher window hands over
  std::vector<std::string> log;
  // When false, "game on screen" is missing from the log and "launcher destroyed" follows only
  // after "game runs".
  bool game_comes_on_screen = true;
  std::optional<platform::Rect> launcher_bounds = std::nullopt;
};

void PrintTo(const SequenceCase& test_case, std::ostream* out) { *out << test_case.name; }

class WindowSequenceTest : public LauncherAppTest,
                           public ::testing::WithParamInterface<SequenceCase> {};

// The whole log is compared, so an extra, missing or misplaced window event fails the case. It is
// read after ExitInstance to include what shutdown adds, and by then the game dialog must be gone
// and no message may have been shown.
TEST_P(WindowSequenceTest, RunsTheWindowsInOrder) {
  const SequenceCase& test_case = GetParam();
  InstallClient(ClientEntries(ConfigText(test_case.global_lines)));
  windows_.game_address = test_case.game_address;
  windows_.game_comes_on_screen = test_case.game_comes_on_screen;
  windows_.launcher_bounds = test_case.launcher_bounds;

  ASSERT_TRUE(App().InitInstance(test_case.arguments));
  App().ExitInstance();

  EXPECT_EQ(windows_.log, test_case.log);
  EXPECT_EQ(App().GetGameDialog(), nullptr);
  EXPECT_TRUE(platform_.messages.shown().empty());
}

// The prefix takes 9 bytes and each character 3, so a cut at 255 bytes falls between characters: 9
// + 82 * 3 = 255.
const std::string kLongGameAddress = "http://h/" + Repeat("界", 100);  // 309 bytes

// A firstUrl of three bytes, "a:b", opens the game window directly and the start argument is not
// used; with two bytes, "ab", the launcher opens instead. Addresses are limited to 255 bytes
// without splitting a character: 200 two-byte letters are 400 bytes, and 127 of them, 254 bytes,
// remain because the 128th would end at byte 256. Once the game window is on screen the launcher
// is destroyed, ahead of the game window itself.
INSTANTIATE_TEST_SUITE_P(
    LauncherApp, WindowSequenceTest,
    ::testing::Values(SequenceCase{"FirstUrlOfThreeBytesOpensTheGameWindowAlone",
                                   "firstUrl=a:b\r\n",
                                   {"http://start"},
                                   "",
                                   {"game created", "game address a:b", "game runs",
                                    "game on screen", "game destroyed"}},
                      SequenceCase{"FirstUrlOfTwoBytesOpensTheLauncherWithAnEmptyAddress",
                                   "firstUrl=ab\r\n",
                                   {},
                                   "",
                                   {"launcher created ", "launcher runs"}},
                      SequenceCase{"OnlyTheFirstArgumentIsTheStartAddress",
                                   "",
                                   {"http://one", "http://two"},
                                   "",
                                   {"launcher created http://one", "launcher runs"}},
                      SequenceCase{"TheLauncherStaysUntilTheGameWindowIsOnScreen",
                                   "",
                                   {},
                                   "http://host/game/play?server=7",
                                   {"launcher created ", "launcher runs", "game created",
                                    "game address http://host/game/play?server=7", "game runs",
                                    "game on screen", "launcher destroyed", "game destroyed"}},
                      SequenceCase{"AGameWindowThatNeverShowsTakesTheLauncherAlongWhenItEnds",
                                   "",
                                   {},
                                   "http://host/game/play?server=7",
                                   {"launcher created ", "launcher runs", "game created",
                                    "game address http://host/game/play?server=7", "game runs",
                                    "launcher destroyed", "game destroyed"},
                                   false},
                      SequenceCase{"TheGameWindowOpensOnTheLaunchersMonitor",
                                   "",
                                   {},
                                   "http://host/game/play?server=7",
                                   {"launcher created ", "launcher runs", "game created",
                                    "game address http://host/game/play?server=7",
                                    "game opens on the monitor of 1500,200", "game runs",
                                    "game on screen", "launcher destroyed", "game destroyed"},
                                   true,
                                   platform::Rect{1500, 200, 1900, 500}},
                      SequenceCase{"LongStartAddressIsCutAtACharacterBoundary",
                                   "",
                                   {Repeat("é", 200)},
                                   "",
                                   {"launcher created " + Repeat("é", 127), "launcher runs"}},
                      SequenceCase{"LongGameAddressKeeps255Bytes",
                                   "",
                                   {},
                                   kLongGameAddress,
                                   {"launcher created ", "launcher runs", "game created",
                                    "game address " + kLongGameAddress.substr(0, 255), "game runs",
                                    "game on screen", "launcher destroyed", "game destroyed"}}),
    [](const ::testing::TestParamInfo<SequenceCase>& case_info) { return case_info.param.name; });

// The sizes can only come from the picture packed by ClientEntries, so they show that it was found
// in the archive, decoded and handed to the window.
TEST_F(LauncherAppTest, LauncherWindowGetsTheDecodedBackground) {
  InstallClient(ClientEntries(ConfigText("")));
  ASSERT_TRUE(App().InitInstance({}));
  EXPECT_EQ(windows_.background_width, 7);
  EXPECT_EQ(windows_.background_height, 5);
}

// RunStartupSpine covers the part of startup before the windows: afterwards the settings are
// loaded and the shortcut is written, but the window log is empty. The title must come through
// unchanged both in the settings and in the shortcut's file name.
TEST_F(LauncherAppTest, SpineAloneOpensNoWindowAndWritesTheShortcut) {
  InstallClient(ClientEntries("[global]\r\nlinkCount=1\r\ntitle=演示游戏\r\n"));

  ASSERT_TRUE(App().RunStartupSpine());

  EXPECT_TRUE(windows_.log.empty());
  EXPECT_EQ(App().GetConfig().GetSettings().title, "演示游戏");
  ASSERT_EQ(platform_.shortcuts.created().size(), 1u);
  EXPECT_EQ(platform_.shortcuts.created()[0].target, kExecutable);
  EXPECT_EQ(platform_.shortcuts.created()[0].shortcut, std::string(kDesktop) + "/演示游戏.lnk");
}

TEST_F(LauncherAppTest, StartedInTheDesktopFolderLeavesTheDesktopAlone) {
  InstallClient(ClientEntries(ConfigText("")));
  platform_.files.set_current_directory(kDesktop);

  ASSERT_TRUE(App().RunStartupSpine());

  // Not even a listing is made, so the start directory is checked before the desktop is searched.
  EXPECT_TRUE(platform_.shortcuts.listed_directories().empty());
  EXPECT_TRUE(platform_.shortcuts.created().empty());
}

// The current directory and the executable's directory are set apart here, and both get files of
// the same names, so a removal aimed at the wrong one would show.
TEST_F(LauncherAppTest, LeftoversAreRemovedFromTheCurrentDirectoryOnly) {
  platform_.files.set_current_directory("/work/run");
  platform_.files.set_executable_path("/opt/game/launcher");
  // The names are asked of the update script service, so the test follows whatever that service
  // calls its files.
  const std::vector<std::string> names = {platform_.update_script->BackupName(),
                                          platform_.update_script->ScriptName()};
  for (const std::string& name : names) {
    platform_.files.SetFile("/work/run/" + name, "old");
    platform_.files.SetFile("/opt/game/" + name, "old");
  }
  // InstallClient would write to kExecutable, which is no longer the executable's path in this
  // test.
  platform_.files.SetFile("/opt/game/launcher", PackedClient(ClientEntries(ConfigText(""))));

  ASSERT_TRUE(App().RunStartupSpine());

  for (const std::string& name : names) {
    EXPECT_FALSE(platform_.files.Exists("/work/run/" + name)) << name;
    EXPECT_TRUE(platform_.files.Exists("/opt/game/" + name)) << name;
  }
}

// No client is installed, so the startup fails, yet the old script must be gone: the clean-up does
// not depend on a readable package.
TEST_F(LauncherAppTest, LeftoversGoEvenWhenThePackageIsMissing) {
  const std::string script = "/work/" + platform_.update_script->ScriptName();
  platform_.files.SetFile(script, "old");

  EXPECT_FALSE(App().RunStartupSpine());

  EXPECT_FALSE(platform_.files.Exists(script));
}

TEST_F(LauncherAppTest, WithoutACurrentDirectoryNothingIsRemoved) {
  platform_.files.set_current_directory("");
  // An empty directory joined with "/" and the name would give this path in the root, so the file
  // stands where a careless join would reach.
  platform_.files.SetFile("/" + platform_.update_script->ScriptName(), "keep");
  InstallClient(ClientEntries(ConfigText("")));

  ASSERT_TRUE(App().RunStartupSpine());

  // Checks the recorded removals and not just the file, so an attempt on another path would fail
  // the test too.
  EXPECT_TRUE(platform_.files.removals().empty());
}

// The configuration is readable but has no linkCount. The open package places the failure after
// the archive step, and the untouched desktop places it before the shortcut step. Unlike a missing
// configuration, it shows no message.
TEST_F(LauncherAppTest, MissingLinkCountEndsSilentlyAfterThePackageOpened) {
  InstallClient(ClientEntries("[global]\r\ntitle=Demo\r\n"));

  EXPECT_FALSE(App().InitInstance({"http://start"}));

  EXPECT_NE(App().GetConfig().GetPackage(), nullptr);
  EXPECT_TRUE(platform_.messages.shown().empty());
  EXPECT_TRUE(windows_.log.empty());
  EXPECT_TRUE(platform_.shortcuts.listed_directories().empty());
}

struct FailureCase {
  std::string name;
  // A function and not ready bytes, so the client is built when its case runs.
  std::vector<uint8_t> (*executable)();  // null: no file at all
  // Applied on top of the installed file, so the file exists but mapping it fails in the chosen
  // way.
  std::optional<platform::MapError> map_error;
  std::string text;  // empty: no message
  std::string caption;
};

void PrintTo(const FailureCase& test_case, std::ostream* out) { *out << test_case.name; }

class StartupFailureTest : public LauncherAppTest,
                           public ::testing::WithParamInterface<FailureCase> {};

// A start address is passed, yet no window may open and the desktop may not be listed, so each
// failure has to stop the startup before the shortcut step as well.
TEST_P(StartupFailureTest, ShowsItsMessageAndEndsBeforeAnyWindow) {
  const FailureCase& test_case = GetParam();
  if (test_case.executable) platform_.files.SetFile(kExecutable, test_case.executable());
  if (test_case.map_error) platform_.files.FailMapping(kExecutable, *test_case.map_error);

  EXPECT_FALSE(App().InitInstance({"http://start"}));

  const auto shown = platform_.messages.shown();
  if (test_case.text.empty()) {
    EXPECT_TRUE(shown.empty());
  } else {
    // Must be fatal, because the lines below read the first message.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, test_case.text);
    EXPECT_EQ(shown[0].caption, test_case.caption);
    EXPECT_EQ(shown[0].flags, platform::kMbOk);
  }
  EXPECT_TRUE(windows_.log.empty());
  EXPECT_TRUE(platform_.shortcuts.listed_directories().empty());
}

// Lacks the background picture. It also serves the two mapping failures, which strike before the
// contents are read, so the missing picture plays no part there.
std::vector<uint8_t> ConfigOnly() {
  return PackedClient({{"config/cg.txt", TextBytes(ConfigText(""))}});
}

// The picture is valid, which leaves the missing configuration as the reason for the failure.
std::vector<uint8_t> BackgroundOnly() {
  return PackedClient({{"config/main1.png", SolidPng(2, 2, 0xFFFFFFFF)}});
}

// A window of no size would be one nobody can see or close.
std::vector<uint8_t> UndecodableBackground() {
  // The text starts like a PNG signature but does not decode. The hex escape ends at "P", which is
  // not a hex digit.
  return PackedClient({{"config/cg.txt", TextBytes(ConfigText(""))},
                       {"config/main1.png", TextBytes("\x89PNG but no picture")}});
}

// Something does follow the executable, so the startup gets past the check for an appended package
// and fails on opening the archive.
std::vector<uint8_t> WithGarbageAppended() {
  return testing::ExecutableWith(TextBytes("this is not a zip archive at all"));
}

// A missing executable and a failed view end silently, while a failed mapping shows a message with
// a caption of its own. A background that is absent and one that cannot be decoded give the same
// message, so the user sees no difference between them. The texts are compared exactly,
// punctuation included.
INSTANTIATE_TEST_SUITE_P(
    LauncherApp, StartupFailureTest,
    ::testing::Values(
        FailureCase{"NoExecutableFile", nullptr, std::nullopt, "", ""},
        FailureCase{"MappingFails", ConfigOnly, platform::MapError::kMappingFailed,
                    "CreateMapFile fail", "启动失败!!!!!g"},
        FailureCase{"ViewFails", ConfigOnly, platform::MapError::kViewFailed, "", ""},
        FailureCase{"NothingAppended", testing::ExecutableStub, std::nullopt,
                    "没有附加配置文件,请打包配置文件", "启动失败"},
        FailureCase{"AppendedBytesAreNoArchive", WithGarbageAppended, std::nullopt, "OpenZip失败",
                    "启动失败"},
        FailureCase{"NoConfiguration", BackgroundOnly, std::nullopt, "读取ini文件失败", "启动失败"},
        FailureCase{"NoBackground", ConfigOnly, std::nullopt, "读取图片失败", "启动失败"},
        FailureCase{"BackgroundIsNoPicture", UndecodableBackground, std::nullopt, "读取图片失败",
                    "启动失败"}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace launcher
