/*
 * Runs the tool's new-skin command into scratch folders and judges what it leaves on disk. The
 * first test packs the new skin behind the client and compares what check and config say with the
 * demo skin; the second parses the written cg.txt and holds it against ClientConfigKeys; the last
 * tries different destinations and expects a refusal to leave the target as it was. No state is
 * shared: each test, and each case of the last one, works in its own TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "launcher_tool/config_keys.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::RunLauncherTool;
using testing::TempDir;

// A key line of the written file and the comment line right above it, if any.
struct WrittenKey {
  std::string value;
  std::string comment;
};

// section name ("global", "gamebutton1") -> key -> what was written.
using WrittenSettings = std::map<std::string, std::map<std::string, WrittenKey>>;

// Walks the text line by line, carrying the current section and the last comment line. A comment
// counts for the very next line only, so a blank line between a comment and its key leaves the key
// without one.
WrittenSettings ReadWritten(const std::string& text) {
  WrittenSettings written;
  std::istringstream lines(text);
  std::string line, section, comment;
  while (std::getline(lines, line)) {
    if (line.starts_with('[')) {
      // For "[gamebutton1]" the bracket is found at 12, so 11 characters from position 1 give
      // "gamebutton1".
      section = line.substr(1, line.find(']') - 1);
    } else if (line.starts_with(';')) {
      comment = line;
      // Skips the clear at the end of the loop, which would otherwise drop the comment before its
      // key is read.
      continue;
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      // Splits at the first '=', so a value may itself contain one. A key that appears twice in a
      // section keeps its last value.
      written[section][line.substr(0, equals)] = {line.substr(equals + 1), comment};
    }
    comment.clear();
  }
  return written;
}

std::string PackAndRun(const TempDir& scratch, const fs::path& skin, const std::string& name,
                       const std::string& command) {
  const std::string client = scratch / name;
  // A non-fatal check, because gtest's ASSERT macros can't be used in a function that returns a
  // value. A failed pack therefore still goes on to run the command.
  EXPECT_TRUE(testing::PackLauncher(skin.string(), client));
  const ChildResult run = RunLauncherTool({command, client});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return run.out;
}

TEST(NewSkin, IsAcceptedByPackAndCheckAndReadsAsTheDemoSkin) {
  TempDir scratch;
  const fs::path skin = scratch.path() / "my-skin";
  const ChildResult made = RunLauncherTool({"new-skin", skin.string()});
  ASSERT_EQ(made.exit_code, 0) << made.err;

  EXPECT_NE(PackAndRun(scratch, skin, "client", "check").find("no problems found"),
            std::string::npos);
  // Every value is the demo skin's, or the default the client would take for it anyway.
  EXPECT_EQ(PackAndRun(scratch, skin, "client", "config"),
            PackAndRun(scratch, DEMO_SKIN_DIR, "demo-client", "config"));
  EXPECT_EQ(testing::ListFiles(skin / "config"),
            testing::ListFiles(fs::path(DEMO_SKIN_DIR) / "config"));
}

TEST(NewSkin, WritesEveryKeyTheClientReadsUnderALineWithItsDefault) {
  TempDir scratch;
  const fs::path skin = scratch.path() / "my-skin";
  ASSERT_EQ(RunLauncherTool({"new-skin", skin.string()}).exit_code, 0);
  const WrittenSettings written = ReadWritten(testing::ReadFileText(skin / "config" / "cg.txt"));

  for (const tool::ConfigKey& key : tool::ClientConfigKeys()) {
    // The key list names numbered sections without their number, so "gamebutton" is looked up as
    // "gamebutton1" while "global" stays as it is.
    const std::string section = key.section == "global" ? key.section : key.section + "1";
    SCOPED_TRACE("[" + section + "] " + key.key);
    // Fatal, since at() below would throw on a section that was not written.
    ASSERT_TRUE(written.count(section));
    const auto line = written.at(section).find(key.key);
    ASSERT_NE(line, written.at(section).end());
    const std::string stated = key.default_value.empty() ? "empty" : key.default_value;
    // The closing parenthesis pins the end of the value: without it a default of 80 would also
    // match "default 800".
    EXPECT_NE(line->second.comment.find("default " + stated + ")"), std::string::npos)
        << line->second.comment;
    // The comment's text comes from the reference's row, not just the facts.
    EXPECT_GT(line->second.comment.find(" ("), 2u) << line->second.comment;
  }
  // Keys the demo skin leaves out are written with the client's defaults.
  EXPECT_EQ(written.at("gamebutton1").at("color").value, "16777215");
  // at() throws on a missing key, so this tells a key written with an empty value from one left
  // out.
  EXPECT_EQ(written.at("gamebutton1").at("url").value, "");
  EXPECT_EQ(written.at("gamebutton1").at("shortCut").value, "0");
  // The demo skin's own values stay, its 13 buttons and 18 cells with them.
  EXPECT_EQ(written.at("global").at("title").value, "演示游戏");
  EXPECT_EQ(written.at("gamebutton13").at("type").value, "18");
  EXPECT_EQ(written.at("gamePic18").at("width").value, "64");
  EXPECT_FALSE(written.count("gamebutton14"));
}

struct Destination {
  const char* name;
  const char* target;  // inside the scratch folder
  std::function<void(const fs::path& target)> prepare;
  bool accepted;
};

TEST(NewSkin, WritesOnlyIntoANewOrEmptyFolder) {
  const auto nothing = [](const fs::path&) {};
  const std::vector<Destination> cases = {
      {"a new folder", "my-skin", nothing, true},
      {"a new folder inside a new folder", "games/my-skin", nothing, true},
      {"an empty folder", "my-skin", [](const fs::path& target) { fs::create_directories(target); },
       true},
      {"a folder holding a file", "my-skin",
       [](const fs::path& target) {
         fs::create_directories(target / "config");
         testing::WriteFileText(target / "config" / "cg.txt", "the publisher's own work");
       },
       false},
      {"a folder holding an empty folder", "my-skin",
       [](const fs::path& target) { fs::create_directories(target / "pictures"); }, false},
      {"a file", "my-skin", [](const fs::path& target) { testing::WriteFileText(target, "work"); },
       false},
      {"a link to nowhere", "my-skin",
       [](const fs::path& target) { fs::create_symlink(target.parent_path() / "gone", target); },
       false},
  };
  for (const Destination& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir scratch;
    const fs::path target = scratch.path() / test.target;
    test.prepare(target);
    // Taken before the run, so that a refused run can be shown to have left the publisher's
    // settings unchanged.
    const std::string before = testing::ReadFileText(target / "config" / "cg.txt");
    const ChildResult run = RunLauncherTool({"new-skin", target.string()});
    if (test.accepted) {
      EXPECT_EQ(run.exit_code, 0) << run.err;
      // The sprite sheet stands for the whole skin: present after success here, absent after a
      // refusal below.
      EXPECT_TRUE(fs::is_regular_file(target / "config" / "style.png"));
      continue;
    }
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(target.string() + " is not an empty folder"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_EQ(testing::ReadFileText(target / "config" / "cg.txt"), before);
    EXPECT_FALSE(fs::exists(target / "config" / "style.png"));
  }
  // A missing folder argument is a usage error with exit code 2, unlike the 1 of a refused folder.
  EXPECT_EQ(RunLauncherTool({"new-skin"}).exit_code, 2);
}

}  // namespace
}  // namespace launcher
