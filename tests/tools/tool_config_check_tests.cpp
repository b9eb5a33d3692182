#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "package/launcher_config.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::RunLauncherTool;
using testing::TempDir;

// A copy of the demo skin in the scratch folder that a test may spoil.
fs::path CopyDemoSkin(const TempDir& scratch) {
  const fs::path skin = scratch.path() / "skin";
  fs::copy(DEMO_SKIN_DIR, skin, fs::copy_options::recursive);
  return skin;
}

// The real client with `skin` packed behind it.
std::string PackClient(const TempDir& scratch, const fs::path& skin) {
  const std::string client = scratch / "client";
  EXPECT_TRUE(testing::PackLauncher(skin.string(), client));
  return client;
}

void AppendToConfig(const fs::path& skin, const std::string& text) {
  std::ofstream(skin / "config" / "cg.txt", std::ios::app) << "\n" << text << "\n";
}

TEST(ToolConfig, PrintsTheDemoClientsRecordWithoutTheSecret) {
  TempDir scratch;
  const std::string client = PackClient(scratch, DEMO_SKIN_DIR);
  const ChildResult run = RunLauncherTool({"config", client});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  Json::Value json;
  ASSERT_TRUE(testing::ParseJson(run.out, json));
  EXPECT_EQ(json["gameheader"].asString(), "/game/play");

  const Json::Value& settings = json["settings"];
  for (const char* field : {"logx",
                            "logy",
                            "titlex",
                            "titley",
                            "titleWidth",
                            "titleHeight",
                            "htmlHeadHeight",
                            "title",
                            "firstUrl",
                            "notityTitle",
                            "clearFlashTitle",
                            "clearFlashMsg",
                            "versionUrl",
                            "exeUrl",
                            "port",
                            "server",
                            "version",
                            "closeMsg",
                            "titleColor",
                            "loginCenterColor",
                            "minGameWidth",
                            "minGameHeight",
                            "urlplatform",
                            "platform",
                            "gkey",
                            "skey",
                            "signSet",
                            "updatePublicKey"}) {
    EXPECT_TRUE(settings.isMember(field)) << field;
  }
  EXPECT_FALSE(settings.isMember("sign"));
  EXPECT_TRUE(settings["signSet"].asBool());
  EXPECT_EQ(run.out.find("demo-secret"), std::string::npos);
  EXPECT_EQ(settings["title"].asString(), "演示游戏");
  EXPECT_EQ(settings["minGameWidth"].asInt(), 1000);
  EXPECT_EQ(settings["port"].asInt(), 8765);

  ASSERT_EQ(json["links"].size(), 4u);
  EXPECT_EQ(json["links"][3]["url"].asString(), "http://127.0.0.1:8765/login.html");
  EXPECT_EQ(json["links"][3]["type"].asInt(), 4);
  ASSERT_EQ(json["menus"].size(), 1u);
  EXPECT_EQ(json["menus"][0]["shortCut"].asInt(), 11);
  ASSERT_EQ(json["gamePics"].size(), 18u);
  EXPECT_EQ(json["gamePics"][0]["interval"].asInt(), 3);
  ASSERT_EQ(json["gameButtons"].size(), 13u);
  EXPECT_EQ(json["gameButtons"][0]["x"].asInt(), -28);
  EXPECT_EQ(json["gameButtons"][0]["picWidth"].asInt(), 28);
  EXPECT_EQ(json["gameButtons"][0]["picHeight"].asInt(), 26);
  ASSERT_EQ(json["edgeImages"].size(), 8u);
  for (Json::ArrayIndex i = 0; i < 8; ++i) EXPECT_EQ(json["edgeImages"][i].asInt(), int(9 + i));
}

TEST(ToolConfig, FailsClearlyOnAClientThatDoesNotParse) {
  TempDir scratch;
  const fs::path skin = CopyDemoSkin(scratch);
  AppendToConfig(skin, "[global]\nlinkCount=0");
  const ChildResult broken = RunLauncherTool({"config", PackClient(scratch, skin)});
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_TRUE(broken.out.empty());
  EXPECT_NE(broken.err.find("linkCount"), std::string::npos) << broken.err;

  const ChildResult unpacked = RunLauncherTool({"config", LAUNCHER_BINARY});
  EXPECT_EQ(unpacked.exit_code, 1);
  EXPECT_NE(unpacked.err.find("没有附加配置文件,请打包配置文件"), std::string::npos)
      << unpacked.err;
}

TEST(ToolCheck, FindsNothingWrongWithTheDemoClient) {
  TempDir scratch;
  const ChildResult run = RunLauncherTool({"check", PackClient(scratch, DEMO_SKIN_DIR)});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;
}

struct BrokenSkin {
  const char* name;
  std::function<void(const fs::path& skin)> spoil;
  std::string reported;
};

TEST(ToolCheck, ReportsEachKindOfProblem) {
  const auto remove = [](const char* entry) {
    return [entry](const fs::path& skin) { fs::remove(skin / "config" / entry); };
  };
  const auto append = [](const char* text) {
    return [text](const fs::path& skin) { AppendToConfig(skin, text); };
  };
  const auto append_bytes = [](const char* entry, std::string bytes) {
    return [entry, bytes](const fs::path& skin) {
      std::ofstream(skin / "config" / entry, std::ios::binary | std::ios::app) << bytes;
    };
  };
  const std::vector<BrokenSkin> cases = {
      {"no configuration", remove("cg.txt"), "missing entry \"config/cg.txt\""},
      {"no background", remove("main1.png"), "missing entry \"config/main1.png\""},
      {"no sprite sheet", remove("style.png"), "missing entry \"config/style.png\""},
      {"no logo", remove("logo.png"), "missing entry \"config/logo.png\""},
      {"a picture that does not decode",
       [](const fs::path& skin) {
         std::ofstream(skin / "config" / "logo.png", std::ios::trunc) << "not a picture";
       },
       "\"config/logo.png\" does not decode as a picture"},
      {"a picture whose name the client cannot look up",
       [](const fs::path& skin) {
         const fs::path folder = skin / "config" / std::string(200, 'f');
         fs::create_directories(folder);
         fs::copy_file(skin / "config" / "logo.png", folder / (std::string(100, 'p') + ".png"));
       },
       "\"config/" + std::string(41, 'f') + "...\": name too long (312 bytes"},
      {"a configuration beyond its cap",
       append_bytes("cg.txt", std::string(LauncherConfig::kMaxIniBytes, '\n')),
       "bytes: beyond the cap of 4194304 bytes for the configuration"},
      {"a picture entry beyond its cap",
       append_bytes("logo.png", std::string(LauncherConfig::kMaxPictureBytes, '\0')),
       "bytes: beyond the cap of 16777216 bytes for a picture"},
      {"a picture beyond the pixel cap",
       [](const fs::path& skin) {
         const std::vector<uint8_t> png = testing::BlankPng(16384, 16384);
         std::ofstream(skin / "config" / "logo.png", std::ios::binary | std::ios::trunc)
             .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
       },
       "\"config/logo.png\" is 16384 x 16384 pixels: beyond the cap of 67108864 pixels"},
      {"a link face missing", remove("2_d.png"),
       "[link2] type 2: missing entry \"config/2_d.png\""},
      {"a button cell outside the sheet", append("[gamePic1]\ny=100000"),
       "[gamebutton1]: frame 0 of [gamePic1]"},
      {"a pressed frame outside the sheet", append("[gamePic2]\ninterval=100000"),
       "[gamebutton2]: frame 1 of [gamePic2]"},
      {"an edge cell outside the sheet", append("[gamePic9]\nx=-1"),
       "[global] edgeImage1: frame 0 of [gamePic9]"},
      {"the server list cell outside the sheet", append("[gamePic18]\nheight=100000"),
       "[gamePic18] (the server list's button): frame 0"},
      {"a button image out of range", append("[gamebutton3]\nimage=19"),
       "[gamebutton3] image = 19 is outside 1..18"},
      {"an edge image out of range", append("[global]\nedgeImage8=0"),
       "[global] edgeImage8 = 0 is outside 1..18"},
      {"linkCount below 1", append("[global]\nlinkCount=-2"), "linkCount is missing or below 1"},
      {"a value longer than its buffer",
       append("[gamebutton1]\ntips=0123456789012345678901234567890123456789"),
       "[gamebutton1] tips is 40 bytes long: the client keeps only the first 31"},
  };
  for (const BrokenSkin& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir scratch;
    const fs::path skin = CopyDemoSkin(scratch);
    test.spoil(skin);
    const ChildResult run = RunLauncherTool({"check", PackClient(scratch, skin)});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(test.reported), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("no problems found"), std::string::npos);
  }
}

// A warning changes nothing for the player, so the check still passes.
TEST(ToolCheck, WarnsAboutAPlainHttpUpdateServerWithoutAKey) {
  struct ServerCase {
    const char* settings;
    bool warned;
  };
  const ServerCase cases[] = {
      {"server=127.0.0.1\nupdatePublicKey=", true},
      {"server=HTTP://updates.test\nupdatePublicKey=", true},
      {"server=https://updates.test\nupdatePublicKey=", false},
      {"server=updates.test\nupdatePublicKey=KEY", false},
      {"server=\nupdatePublicKey=", false},
  };
  for (const ServerCase& expected : cases) {
    SCOPED_TRACE(expected.settings);
    TempDir scratch;
    const fs::path skin = CopyDemoSkin(scratch);
    AppendToConfig(skin, std::string("[global]\n") + expected.settings);
    const ChildResult run = RunLauncherTool({"check", PackClient(scratch, skin)});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("warning: [global] server ") != std::string::npos, expected.warned)
        << run.out;
    EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;
  }
}

TEST(ToolCheck, ReportsAClientWithoutAPackage) {
  const ChildResult run = RunLauncherTool({"check", LAUNCHER_BINARY});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("no package"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace launcher
