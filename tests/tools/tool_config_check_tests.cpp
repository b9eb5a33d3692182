/*
 * Packs skins behind the client and tests the tool's config and check commands by exit code and
 * output. Most check tests are tables: a case changes a copy of the demo skin, the copy is packed
 * and checked, and ExpectFinding looks for the line that names the subject, the fault and the
 * section of docs/skin.md. Errors make check exit with 1, while warnings leave it at 0 and still
 * say that no problems were found. Cases that build on the demo skin rely on it being faultless,
 * which a test of its own establishes.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher_tool/skin_reference.h"
#include "package/launcher_config.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/packed_client.h"
#include "support/rgba_png.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::RunLauncherTool;
using testing::TempDir;

// The smallest Windows executable with `skin` packed behind it.
std::string PackWindowsClient(const TempDir& scratch, const fs::path& skin) {
  const std::string stub = scratch / "stub.exe";
  testing::WriteFileBytes(stub, testing::ExecutableStub());
  const std::string client = scratch / "client.exe";
  const ChildResult run = RunLauncherTool({"pack", stub, skin.string(), "-o", client});
  // Non-fatal, as this function returns a value; a failed pack shows again in the command that
  // reads the client.
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return client;
}

// A copy of the demo skin in the scratch folder that a test may spoil.
fs::path CopyDemoSkin(const TempDir& scratch) {
  const fs::path skin = scratch.path() / "skin";
  // Recursive, because the skin's entries lie in its config subfolder, which a plain copy would
  // leave out.
  fs::copy(DEMO_SKIN_DIR, skin, fs::copy_options::recursive);
  return skin;
}

// The real client with `skin` packed behind it.
std::string PackClient(const TempDir& scratch, const fs::path& skin) {
  const std::string client = scratch / "client";
  EXPECT_TRUE(testing::PackLauncher(skin.string(), client));
  return client;
}

// Relies on a later setting winning over an earlier one: the demo skin already has a linkCount,
// and an appended "[global]" with a new linkCount has to replace it. The text must begin with its
// section's heading, or its keys would fall into whichever section ends the file.
void AppendToConfig(const fs::path& skin, const std::string& text) {
  // The leading line break keeps the text off an unfinished last line. The stream is a temporary,
  // so the file is written and closed by the end of this statement, before the skin is packed.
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
  // Membership is tested by name because reading an absent member gives a null value, which
  // converts to an empty string or 0 and could pass for a real setting.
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
  // The secret's field is left out and signSet merely tells whether there is one.
  EXPECT_FALSE(settings.isMember("sign"));
  EXPECT_TRUE(settings["signSet"].asBool());
  // Searches the raw output, so the secret is not found under another field's name either.
  EXPECT_EQ(run.out.find("demo-secret"), std::string::npos);
  EXPECT_EQ(settings["title"].asString(), "演示游戏");
  EXPECT_EQ(settings["minGameWidth"].asInt(), 1000);
  EXPECT_EQ(settings["port"].asInt(), 8765);

  // Fatal, so that the indexes below stay within the array.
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
  // Expects 9 to 16 in order. An edge image that is not set defaults to 9, so the seven values
  // after the first show that the skin's own settings are read.
  for (Json::ArrayIndex i = 0; i < 8; ++i) EXPECT_EQ(json["edgeImages"][i].asInt(), int(9 + i));
}

TEST(ToolConfig, FailsClearlyOnAClientThatDoesNotParse) {
  TempDir scratch;
  const fs::path skin = CopyDemoSkin(scratch);
  // A client needs at least one link, so this makes the configuration fail to parse although the
  // package itself opens.
  AppendToConfig(skin, "[global]\nlinkCount=0");
  const ChildResult broken = RunLauncherTool({"config", PackClient(scratch, skin)});
  EXPECT_EQ(broken.exit_code, 1);
  // Nothing may be printed before the failure, or a script could take half a record for a whole
  // one.
  EXPECT_TRUE(broken.out.empty());
  EXPECT_NE(broken.err.find("linkCount"), std::string::npos) << broken.err;

  // The bare client has no package behind it, which is a different failure from settings that
  // don't parse.
  const ChildResult unpacked = RunLauncherTool({"config", LAUNCHER_BINARY});
  EXPECT_EQ(unpacked.exit_code, 1);
  EXPECT_NE(unpacked.err.find("没有附加配置文件,请打包配置文件"), std::string::npos)
      << unpacked.err;
}

// The baseline for the tables below: as the untouched skin yields no problem, an error found there
// comes from the case's own change.
TEST(ToolCheck, FindsNothingWrongWithTheDemoClient) {
  TempDir scratch;
  const ChildResult run = RunLauncherTool({"check", PackClient(scratch, DEMO_SKIN_DIR)});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;
}

// What a line of check must say: the entry or key it concerns, what is wrong, and the section of
// the skin reference that explains it.
struct Finding {
  // Matched together with the ": " that follows it, so it must be complete up to that colon. It
  // may start in the middle of a line, after "warning: " for instance.
  std::string subject;
  std::string fault;
  // Without the '#', as ReferenceAnchors returns it.
  std::string anchor;
};

std::string Reference() {
  return testing::ReadFileText(fs::path(PROJECT_SOURCE_DIR) / "docs" / "skin.md");
}

// The line of the output that concerns `expected.subject`, judged whole.
void ExpectFinding(const std::string& output, const Finding& expected,
                   const std::set<std::string>& anchors) {
  const size_t start = output.find(expected.subject + ": ");
  // Fatal for this helper alone: it returns to its caller, which goes on with its remaining
  // checks.
  ASSERT_NE(start, std::string::npos) << output;
  // Cuts from the subject to the end of its line, so the fault and the anchor can't be satisfied
  // by another finding. On a last line without a line break the count is huge and substr stops at
  // the end of the text.
  const std::string line = output.substr(start, output.find('\n', start) - start);
  // Starts behind the subject, whose own words must not count as the fault.
  EXPECT_NE(line.find(expected.fault, expected.subject.size()), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with("; see docs/skin.md#" + expected.anchor)) << line;
  // Guards against a message and a test that agree on a section the document doesn't have.
  EXPECT_TRUE(anchors.count(expected.anchor)) << "docs/skin.md has no section #" << expected.anchor;
}

struct BrokenSkin {
  const char* name;
  // Receives the copy in the scratch folder, not the demo skin itself, so it may change or delete
  // what it likes.
  std::function<void(const fs::path& skin)> spoil;
  Finding reported;
};

// Each broken skin, packed behind the client and checked: check fails and says why.
void ExpectEachReported(const std::vector<BrokenSkin>& cases) {
  // Read once, as the reference is the same for all cases.
  const std::set<std::string> anchors = tool::ReferenceAnchors(Reference());
  for (const BrokenSkin& test : cases) {
    SCOPED_TRACE(test.name);
    // A new folder for each case, so that the faults of one don't add up with those of the next.
    TempDir scratch;
    const fs::path skin = CopyDemoSkin(scratch);
    test.spoil(skin);
    const ChildResult run = RunLauncherTool({"check", PackClient(scratch, skin)});
    EXPECT_EQ(run.exit_code, 1);
    ExpectFinding(run.out, test.reported, anchors);
    // An error must take away the closing all-clear, which a mere warning leaves standing.
    EXPECT_EQ(run.out.find("no problems found"), std::string::npos);
  }
}

// Keeps the pointer, not a copy of the text, so the argument has to outlive the returned function;
// the tables pass string literals.
std::function<void(const fs::path&)> AppendSettings(const char* text) {
  return [text](const fs::path& skin) { AppendToConfig(skin, text); };
}

// The entry's name is kept as a pointer and must outlive the function, while the bytes are copied
// into it. Binary mode writes them unchanged on any platform.
std::function<void(const fs::path&)> AppendBytes(const char* entry, std::string bytes) {
  return [entry, bytes](const fs::path& skin) {
    std::ofstream(skin / "config" / entry, std::ios::binary | std::ios::app) << bytes;
  };
}

std::function<void(const fs::path&)> RemoveEntry(const char* entry) {
  return [entry](const fs::path& skin) { fs::remove(skin / "config" / entry); };
}

TEST(ToolCheck, NamesEachBrokenEntryItsFaultAndTheReferenceSection) {
  const std::vector<BrokenSkin> cases = {
      {"no configuration", RemoveEntry("cg.txt"), {"config/cg.txt", "missing", "package-layout"}},
      {"no background",
       RemoveEntry("main1.png"),
       {"config/main1.png", "missing", "package-layout"}},
      {"no sprite sheet",
       RemoveEntry("style.png"),
       {"config/style.png", "missing", "sprite-sheet"}},
      {"no logo", RemoveEntry("logo.png"), {"config/logo.png", "missing", "title-bar"}},
      {"a picture that does not decode",
       [](const fs::path& skin) {
         // Replaces the content but keeps the entry, so the fault is a picture that can't be
         // decoded rather than a missing one.
         std::ofstream(skin / "config" / "logo.png", std::ios::trunc) << "not a picture";
       },
       {"config/logo.png", "does not decode as a picture", "pictures"}},
      {"a picture whose name the client cannot look up",
       [](const fs::path& skin) {
         // The name is spread over a folder and a file because common file systems allow at most
         // 255 bytes for one component. In the package it comes to 312 bytes: 7 for "config/", 200
         // for the folder, 1 for the slash, 100 for the file and 4 for ".png". The report shortens
         // it to its first 48 characters, "config/" and 41 letters, followed by three dots.
         const fs::path folder = skin / "config" / std::string(200, 'f');
         fs::create_directories(folder);
         fs::copy_file(skin / "config" / "logo.png", folder / (std::string(100, 'p') + ".png"));
       },
       {"config/" + std::string(41, 'f') + "...", "name too long (312 bytes", "package-layout"}},
  };
  ExpectEachReported(cases);
}

TEST(ToolCheck, NamesEachEntryBeyondTheClientsLimitsAndTheReferenceSection) {
  // Filling up by the full cap on top of what the demo entry already holds is certain to go beyond
  // it, whatever the entry's size. The caps appear as plain numbers in the expected text, so
  // changing a constant also means changing the message here. The byte 0xff is valid nowhere in
  // UTF-8 and can't start a character in GBK, so both readings fail.
  const std::vector<BrokenSkin> cases = {
      {"a configuration beyond its cap",
       AppendBytes("cg.txt", std::string(LauncherConfig::kMaxIniBytes, '\n')),
       {"config/cg.txt", "bytes: beyond the cap of 4194304 bytes for the settings", "size-limits"}},
      {"a configuration in neither UTF-8 nor GBK",
       AppendBytes("cg.txt", "\xff\xff\xff"),
       {"config/cg.txt", "neither UTF-8 nor GBK", "text-encodings"}},
      {"a picture entry beyond its cap",
       AppendBytes("logo.png", std::string(LauncherConfig::kMaxPictureBytes, '\0')),
       {"config/logo.png", "bytes: beyond the cap of 16777216 bytes for a picture", "size-limits"}},
      {"a picture beyond the pixel cap",
       [](const fs::path& skin) {
         // 16384 x 16384 is 268435456 pixels, four times the cap, though blank content compresses
         // to a small file.
         const std::vector<uint8_t> png = testing::BlankPng(16384, 16384);
         std::ofstream(skin / "config" / "logo.png", std::ios::binary | std::ios::trunc)
             .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
       },
       {"config/logo.png", "16384 x 16384 pixels: beyond the cap of 67108864 pixels",
        "size-limits"}},
  };
  ExpectEachReported(cases);
}

TEST(ToolCheck, NamesEachBrokenKeyItsFaultAndTheReferenceSection) {
  // A missing link face is reported against the link that needs it, not as an entry by itself. For
  // settings with a number, the subject repeats the value read, which also shows that the appended
  // line replaced the demo skin's. The tips value has 40 digits, 9 more than the 31 bytes the
  // client keeps.
  const std::vector<BrokenSkin> cases = {
      {"a link face missing",
       RemoveEntry("2_d.png"),
       {"config/cg.txt [link2] type 2", "missing entry config/2_d.png", "launcher-links"}},
      {"linkCount below 1",
       AppendSettings("[global]\nlinkCount=-2"),
       {"config/cg.txt [global] linkCount -2", "needs at least one link", "launcher-links"}},
      {"a count beyond what the client reads",
       AppendSettings("[global]\nmenuCount=5000"),
       {"config/cg.txt [global] menuCount 5000", "reads only the first 1000 sections",
        "size-limits"}},
      {"a value longer than its buffer",
       AppendSettings("[gamebutton1]\ntips=0123456789012345678901234567890123456789"),
       {"config/cg.txt [gamebutton1] tips", "40 bytes long: the client keeps only the first 31",
        "text-encodings"}},
  };
  ExpectEachReported(cases);
}

TEST(ToolCheck, NamesEachBrokenSpriteCellItsFaultAndTheReferenceSection) {
  // Cells are spoiled one property at a time so that a single frame or size is to blame. A large
  // interval leaves frame 0 in place and moves only frame 1 off the sheet. A position fault is
  // reported against the button or edge that uses the cell, whereas a bad width or height is
  // reported against the cell and names a button using it. With 18 cells numbered from 1, image 19
  // and edge image 0 lie just outside either end.
  const std::vector<BrokenSkin> cases = {
      {"a button cell outside the sheet",
       AppendSettings("[gamePic1]\ny=100000"),
       {"config/cg.txt [gamebutton1] image 1", "frame 0 of [gamePic1] at (0, 100000)",
        "sprite-sheet"}},
      {"a pressed frame outside the sheet",
       AppendSettings("[gamePic2]\ninterval=100000"),
       {"config/cg.txt [gamebutton2] image 2", "frame 1 of [gamePic2]", "sprite-sheet"}},
      {"an edge cell outside the sheet",
       AppendSettings("[gamePic9]\nx=-1"),
       {"config/cg.txt [global] edgeImage1 9", "frame 0 of [gamePic9]", "sprite-sheet"}},
      {"the server list cell outside the sheet",
       AppendSettings("[gamePic18]\nheight=100000"),
       {"config/cg.txt [gamePic18] (the server list's button)", "frame 0", "sprite-sheet"}},
      {"a button cell without a width",
       AppendSettings("[gamePic3]\nwidth=0"),
       {"config/cg.txt [gamePic3] width 0", "a button needs a width ([gamebutton4]",
        "game-buttons"}},
      {"a button cell without a height",
       AppendSettings("[gamePic4]\nheight=-5"),
       {"config/cg.txt [gamePic4] height -5", "a button needs a height ([gamebutton3]",
        "game-buttons"}},
      {"a button image out of range",
       AppendSettings("[gamebutton3]\nimage=19"),
       {"config/cg.txt [gamebutton3] image 19", "names no sprite cell (there are 18",
        "game-buttons"}},
      {"an edge image out of range",
       AppendSettings("[global]\nedgeImage8=0"),
       {"config/cg.txt [global] edgeImage8 0", "names no sprite cell", "game-window-frame"}},
  };
  ExpectEachReported(cases);
}

// A warning changes nothing for the player, so the check still passes. A Linux client installs
// only what the key in its package verifies; a Windows client goes by its code signature.
TEST(ToolCheck, WarnsAboutUpdateSettingsThatCannotWorkOrAreWeak) {
  struct UpdateCase {
    // Lines that go below a "[global]" heading, without the heading itself.
    const char* settings;
    bool windows;
    // Empty when none of the update settings may be warned about.
    std::optional<Finding> warned;
  };
  // Shared by several cases; those with a different fault take over just its subject and anchor.
  const Finding no_key{"config/cg.txt [global] updatePublicKey",
                       "empty, so this Linux client installs no update", "linux-updates"};
  // A server without a scheme counts as plain http. On Linux a key settles the matter even then,
  // and without one there is a warning whatever the scheme. On Windows plain http is warned about
  // even with a key, and https needs none. An empty server turns updates off, so nothing is
  // reported, but once it is set, an empty exeUrl or versionUrl is.
  const std::vector<UpdateCase> cases = {
      {"server=127.0.0.1\nupdatePublicKey=", false,
       Finding{no_key.subject, "installs no update from the plain http server \"127.0.0.1\"",
               no_key.anchor}},
      {"server=HTTP://updates.test\nupdatePublicKey=", false, no_key},
      {"server=https://updates.test\nupdatePublicKey=", false,
       Finding{no_key.subject, "installs no update from \"https://updates.test\"", no_key.anchor}},
      {"server=updates.test\nupdatePublicKey=KEY", false, std::nullopt},
      {"server=\nupdatePublicKey=", false, std::nullopt},
      {"server=updates.test\nupdatePublicKey=KEY", true,
       Finding{"config/cg.txt [global] server \"updates.test\"",
               "plain http: anyone on the way can answer for the update server",
               "windows-updates"}},
      {"server=https://updates.test\nupdatePublicKey=", true, std::nullopt},
      {"server=https://updates.test\nupdatePublicKey=KEY\nexeUrl=", false,
       Finding{"config/cg.txt [global] exeUrl", "empty while server is set", "updates"}},
      {"server=https://updates.test\nversionUrl=", true,
       Finding{"config/cg.txt [global] versionUrl", "empty while server is set", "updates"}},
      {"server=\nupdatePublicKey=", true, std::nullopt},
  };
  const std::set<std::string> anchors = tool::ReferenceAnchors(Reference());
  for (const UpdateCase& expected : cases) {
    SCOPED_TRACE(std::string(expected.settings) + (expected.windows ? " (Windows)" : " (Linux)"));
    TempDir scratch;
    const fs::path skin = CopyDemoSkin(scratch);
    // The heading is needed because the demo configuration may end in another section, where these
    // keys would mean nothing.
    AppendToConfig(skin, std::string("[global]\n") + expected.settings);
    const std::string client =
        expected.windows ? PackWindowsClient(scratch, skin) : PackClient(scratch, skin);
    const ChildResult run = RunLauncherTool({"check", client});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;
    if (expected.warned) {
      ExpectFinding(run.out, *expected.warned, anchors);
      // ExpectFinding accepts a subject anywhere in a line, so the "warning: " in front of it is
      // checked here.
      EXPECT_NE(run.out.find("warning: " + expected.warned->subject), std::string::npos);
    } else {
      // Looks for the update settings by name instead of expecting no warnings at all, since a
      // Windows client built from the stub is still reported as unsigned. "Url: empty" covers both
      // exeUrl and versionUrl.
      EXPECT_EQ(run.out.find("[global] server"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("[global] updatePublicKey"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("Url: empty"), std::string::npos) << run.out;
    }
  }
}

TEST(ToolCheck, WarnsAboutAnUnsignedWindowsClient) {
  TempDir scratch;
  const ChildResult run = RunLauncherTool({"check", PackWindowsClient(scratch, DEMO_SKIN_DIR)});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // This finding concerns the executable, not an entry or key, so the subject takes in the
  // "warning: " prefix.
  ExpectFinding(run.out, {"warning: the Windows client", "not signed", "windows-updates"},
                tool::ReferenceAnchors(Reference()));
}

TEST(ToolCheck, ReportsAClientWithoutAPackage) {
  // Without a package there are no entries to examine, so the one finding names the executable by
  // the path given on the command line, and it counts as an error.
  const ChildResult run = RunLauncherTool({"check", LAUNCHER_BINARY});
  EXPECT_EQ(run.exit_code, 1);
  ExpectFinding(run.out,
                {LAUNCHER_BINARY, "no package can be opened in this executable", "package-layout"},
                tool::ReferenceAnchors(Reference()));
}

}  // namespace
}  // namespace launcher
