// The package appended to the real win64 launcher.exe, read through the Win32 backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/launcher_config.h"
#include "win32/win32_platform.h"
#include "win32_test_support.h"

// windows.h names LoadImageW so; the configuration's LoadImage is meant here.
#undef LoadImage

namespace launcher::platform::win32_backend {
namespace {

// Message boxes are recorded, not shown: this test runs without a display.
class RecordingMessageBoxes : public MessageBoxes {
 public:
  // Text, caption and flags are joined with bars, so one string comparison checks all three.
  // Returning kIdOk at once lets the caller go on as if the box had been confirmed.
  int Show(std::string_view text, std::string_view caption, unsigned flags) override {
    shown.push_back(std::string(text) + "|" + std::string(caption) + "|" + std::to_string(flags));
    return kIdOk;
  }
  std::vector<std::string> shown;
};

class PackedClient : public ::testing::Test {
 protected:
  // Both the platform and the recorder are fixture members, so they outlive the services and the
  // configuration that a test builds from them.
  Services services() { return WithParts(platform_.services(), messages_); }
  static std::string Client(const std::string& name) {
    return launcher::testing::FromHostPath(
               launcher::testing::RequiredEnvironment("LAUNCHER_PACKED_CLIENTS")) +
           "\\" + name;
  }

  Win32Platform platform_;
  RecordingMessageBoxes messages_;
};

// The steps follow the order of a start: the package is opened first, then the settings are loaded
// and parsed, then the pictures are read. An ASSERT ends the test at the first step that fails,
// since the later ones build on it.
TEST_F(PackedClient, ReadsTheConfigurationAndPicturesOfThePackedExecutable) {
  Services services = this->services();
  LauncherConfig config(services);
  ASSERT_TRUE(config.OpenPackageAt(Client("packed.exe")));
  ASSERT_TRUE(config.LoadIni("config/cg.txt"));
  ASSERT_TRUE(config.ParseSettings());
  EXPECT_EQ(config.GetSettings().title, "演示游戏");
  std::unique_ptr<BackgroundImage> background;
  ASSERT_TRUE(config.LoadBackground("config/main1.png", background));
  EXPECT_TRUE(background->ok());
  EXPECT_TRUE(background->bitmap->has_alpha);
  Bitmap style;
  EXPECT_TRUE(config.LoadImage("config/style.png", style));
  EXPECT_GT(style.width, 0);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PackedClient, ShowsTheMessageOfEachMissingPart) {
  struct Case {
    const char* client;
    std::string message;
  };
  const Case cases[] = {
      {"no_package.exe", "没有附加配置文件,请打包配置文件|启动失败|0"},
      {"no_config.exe", "读取ini文件失败|启动失败|0"},
      {"no_background.exe", "读取图片失败|启动失败|0"},
  };
  for (const Case& c : cases) {
    // The recorder is shared by the cases, so it is emptied to keep an earlier message out of the
    // comparison.
    messages_.shown.clear();
    Services services = this->services();
    LauncherConfig config(services);
    std::unique_ptr<BackgroundImage> background;
    // The chain stops at the first step that returns false, so later steps cannot add messages of
    // their own. The comparison below therefore expects exactly one entry, such as the background
    // message for no_background.exe.
    const bool started = config.OpenPackageAt(Client(c.client)) &&
                         config.LoadIni("config/cg.txt") && config.ParseSettings() &&
                         config.LoadBackground("config/main1.png", background);
    EXPECT_FALSE(started) << c.client;
    EXPECT_EQ(messages_.shown, std::vector<std::string>{c.message}) << c.client;
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend
