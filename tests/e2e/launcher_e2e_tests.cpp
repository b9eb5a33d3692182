// The real Linux client, packed by the real launcher-tool, run as a process under a real X
// server: the start-up messages a player would see, and the start-up spine of a good client.
#include <gtest/gtest.h>
#include <json/json.h>
#include <png.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kToolLimit{60000};
constexpr milliseconds kWindowLimit{30000};
constexpr char kCaption[] = "启动失败";

// Pixels of a screenshot that are not the empty screen's black.
size_t LitPixels(const std::string& png_path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png_path.c_str())) return 0;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
  size_t lit = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
    if (pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0) ++lit;
  }
  return lit;
}

class LauncherEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Home() + "/Desktop");
    fs::create_directories(RunDirectory());
  }

  std::string Home() const { return temp_ / "home"; }
  std::string RunDirectory() const { return temp_ / "run"; }
  std::string Desktop() const { return Home() + "/Desktop"; }

  // A player's session: its own home, so nothing reaches the real desktop.
  std::map<std::string, std::optional<std::string>> Session(std::optional<std::string> display) {
    return {{"HOME", Home()},
            {"XDG_CONFIG_HOME", Home() + "/.config"},
            {"DISPLAY", std::move(display)},
            {"GDK_BACKEND", "x11"},
            {"NO_AT_BRIDGE", "1"},
            {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"}};
  }

  ChildResult Run(std::vector<std::string> argv, const std::string& display = "") {
    ChildOptions options{.argv = std::move(argv)};
    if (!display.empty()) options.environment["DISPLAY"] = display;
    return RunChild(options, kToolLimit);
  }

  // The demo skin, less one entry when `missing` names it, with `spoiled` (when it names one)
  // holding bytes of no picture.
  std::string Skin(const std::string& missing, const std::string& spoiled = "") {
    const fs::path skin = temp_.path() / "skin";
    fs::copy(DEMO_SKIN_DIR, skin, fs::copy_options::recursive);
    if (!missing.empty()) fs::remove(skin / missing);
    if (!spoiled.empty()) WriteFileText(skin / spoiled, "no picture");
    return skin.string();
  }

  std::string Pack(const std::string& skin) {
    const std::string client = temp_ / "launcher";
    EXPECT_TRUE(PackLauncher(skin, client));
    return client;
  }

  std::string ConfiguredTitle(const std::string& client) {
    const ChildResult config = RunLauncherTool({"config", client});
    Json::Value root;
    EXPECT_TRUE(ParseJson(config.out, root)) << config.err;
    return root["settings"]["title"].asString();
  }

  ChildResult RunClient(const std::string& client) {
    return RunChild(
        {.argv = {client}, .environment = Session(std::nullopt), .directory = RunDirectory()},
        kWindowLimit);
  }

  TempDir temp_;
};

struct FailureCase {
  std::string name;
  std::string missing;  // the skin entry left out; empty: the bare client, no package at all
  std::string text;
  std::string spoiled = {};  // the skin entry that holds no picture; empty: none
};

void PrintTo(const FailureCase& test_case, std::ostream* out) { *out << test_case.name; }

class StartupMessageTest : public LauncherEndToEndTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupMessageTest, ShowsTheMessageBoxAndEndsWhenItIsClosed) {
  const FailureCase& test_case = GetParam();
  const std::string client = test_case.missing.empty() && test_case.spoiled.empty()
                                 ? std::string(LAUNCHER_BINARY)
                                 : Pack(Skin(test_case.missing, test_case.spoiled));
  XvfbDisplay display;
  const std::string err_path = temp_ / "launcher.err";
  ChildProcess launcher({.argv = {client},
                         .environment = Session(display.name()),
                         .directory = RunDirectory(),
                         .stderr_path = err_path});

  const ChildResult search =
      Run({"/usr/bin/timeout", "30", "/usr/bin/xdotool", "search", "--sync", "--name", kCaption},
          display.name());
  ASSERT_EQ(search.exit_code, 0) << "no window named " << kCaption << "\n"
                                 << ReadFileText(err_path);
  const std::string window = search.out.substr(0, search.out.find('\n'));

  // The dialog may be mapped a moment before it is painted.
  const std::string screenshot = temp_ / (test_case.name + ".png");
  size_t lit = 0;
  for (int attempt = 0; attempt < 50 && lit < 10000; ++attempt) {
    ASSERT_EQ(Run({"/usr/bin/import", "-window", "root", screenshot}, display.name()).exit_code, 0);
    lit = LitPixels(screenshot);
  }
  EXPECT_GE(lit, 10000u) << "the dialog is not on the screen";

  // GTK ignores synthetic key events, so the key goes in as a person's would: to the focus.
  // (Two runs of xdotool: chained after windowfocus, key would be sent to the window again.)
  EXPECT_EQ(Run({"/usr/bin/xdotool", "windowfocus", "--sync", window}, display.name()).exit_code,
            0);
  EXPECT_EQ(Run({"/usr/bin/xdotool", "key", "Return"}, display.name()).exit_code, 0);
  const std::optional<int> status = launcher.Wait(kWindowLimit);
  ASSERT_TRUE(status.has_value()) << "the client did not end after its box was closed";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  // The status is the client's own, not a sanitizer's report at exit.
  EXPECT_EQ(ReadFileText(err_path).find("Sanitizer"), std::string::npos) << ReadFileText(err_path);
  EXPECT_NE(ReadFileText(err_path).find(std::string(kCaption) + ": " + test_case.text),
            std::string::npos)
      << ReadFileText(err_path);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, StartupMessageTest,
    ::testing::Values(FailureCase{"NoPackage", "", "没有附加配置文件,请打包配置文件"},
                      FailureCase{"NoConfiguration", "config/cg.txt", "读取ini文件失败"},
                      FailureCase{"NoBackground", "config/main1.png", "读取图片失败"},
                      FailureCase{"UndecodableBackground", "", "读取图片失败", "config/main1.png"}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return case_info.param.name; });

TEST_F(LauncherEndToEndTest, DemoClientRunsItsSpineAndPutsItsShortcutOnTheDesktop) {
  const std::string client = Pack(Skin(""));
  const std::string title = ConfiguredTitle(client);
  ASSERT_FALSE(title.empty());
  WriteFileText(RunDirectory() + "/Launcher_update.sh", "left by an update");
  WriteFileText(RunDirectory() + "/Launcher_back_up", "left by an update");
  // Downloads of runs that ended early, named after their tick, and files that only look alike.
  for (const char* name : {"123456launcher", "-42launcher", "77launcher.sig", "5version.txt"}) {
    WriteFileText(RunDirectory() + "/" + name, "left by an update");
  }
  const std::vector<std::string> bystanders = {"12abclauncher", "launcher", "launcher2",
                                               "notes.txt", "version.txt"};
  for (const std::string& name : bystanders) WriteFileText(RunDirectory() + "/" + name, "mine");

  const ChildResult first = RunClient(client);

  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(ListFiles(RunDirectory()), bystanders);
  ASSERT_EQ(ListFiles(Desktop()), std::vector<std::string>{title + ".desktop"});
  const std::string entry = ReadFileText(Desktop() + "/" + title + ".desktop");
  EXPECT_NE(entry.find(client), std::string::npos) << entry;

  // The shortcut is found by its target, whatever its name.
  fs::rename(Desktop() + "/" + title + ".desktop", Desktop() + "/Other.desktop");
  const ChildResult second = RunClient(client);

  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(ListFiles(Desktop()), std::vector<std::string>{"Other.desktop"});
}

}  // namespace
}  // namespace launcher::testing
