// launcher-tool preview: the packed client's windows drawn into PNG files without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::ReadRgbaPng;
using testing::RgbaPicture;
using testing::RunLauncherTool;
using testing::TempDir;

// The desktop the preview pictures the client on, as its usage says: a 1366 x 768 screen whose
// work area leaves 40 pixels at the bottom for a panel.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kWorkAreaHeight = 728;
// The demo skin's [global] minGameWidth and minGameHeight.
constexpr int kDemoMinGameWidth = 1000;
constexpr int kDemoMinGameHeight = 640;
// The GM chat window: the page's 434 x 383 and the 4-pixel margin, 26 more for its title.
constexpr int kGmChatWidth = 438;
constexpr int kGmChatHeight = 413;

const std::vector<std::string> kPictures = {
    "launcher.png",    "launcher-over.png",    "launcher-pressed.png", "game-maximized.png",
    "game-normal.png", "game-full-screen.png", "gm-chat.png",          "sprite-sheet.png"};

fs::path DemoConfig(const std::string& name) { return fs::path(DEMO_SKIN_DIR) / "config" / name; }

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class ToolPreview : public ::testing::Test {
 protected:
  // The real client packed with the demo skin, or with a copy of it that `spoil` changed.
  std::string PackDemo(const std::function<void(const fs::path& skin)>& spoil = {}) {
    const fs::path skin = scratch_.path() / "skin";
    fs::copy(DEMO_SKIN_DIR, skin, fs::copy_options::recursive);
    if (spoil) spoil(skin);
    const std::string client = scratch_ / "client";
    EXPECT_TRUE(testing::PackLauncher(skin.string(), client));
    return client;
  }

  fs::path Out() const { return scratch_.path() / "preview"; }

  TempDir scratch_;
};

// ---------------------------------------------------------------------------------------------
// What it draws.

TEST_F(ToolPreview, DrawsEveryWindowAtTheSizeTheClientGivesIt) {
  const std::string client = PackDemo();
  const ChildResult run = RunLauncherTool({"preview", client, "-o", Out().string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const RgbaPicture skin = ReadRgbaPng(DemoConfig("main1.png"));
  const RgbaPicture sheet = ReadRgbaPng(DemoConfig("style.png"));
  struct Expected {
    std::string name;
    int width;
    int height;
  };
  const Expected sizes[] = {
      {"launcher.png", skin.width, skin.height},
      {"launcher-over.png", skin.width, skin.height},
      {"launcher-pressed.png", skin.width, skin.height},
      {"game-maximized.png", kScreenWidth, kWorkAreaHeight},
      {"game-normal.png", kDemoMinGameWidth, kDemoMinGameHeight},
      {"game-full-screen.png", kScreenWidth, kScreenHeight},
      {"gm-chat.png", kGmChatWidth, kGmChatHeight},
  };
  for (const Expected& expected : sizes) {
    SCOPED_TRACE(expected.name);
    const RgbaPicture picture = ReadRgbaPng(Out() / expected.name);
    EXPECT_EQ(picture.width, expected.width);
    EXPECT_EQ(picture.height, expected.height);
    EXPECT_NE(run.out.find((Out() / expected.name).string()), std::string::npos) << run.out;
  }
  // The sheet is shown enlarged, with its legend below.
  const RgbaPicture labelled = ReadRgbaPng(Out() / "sprite-sheet.png");
  EXPECT_GE(labelled.width, 2 * sheet.width);
  EXPECT_GE(labelled.height, 2 * sheet.height);
  std::vector<std::string> files = FilesIn(Out());
  std::sort(files.begin(), files.end());
  std::vector<std::string> expected = kPictures;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
}

// The skin where no control lies, and each button in the face of its picture: the faces come
// from the skin's own _n, _o and _d pictures.
TEST_F(ToolPreview, LauncherShowsTheSkinAndEachButtonInEachFace) {
  const std::string client = PackDemo();
  const ChildResult run = RunLauncherTool({"preview", client, "-o", Out().string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const RgbaPicture skin = ReadRgbaPng(DemoConfig("main1.png"));

  struct Face {
    std::string picture;
    std::string suffix;
  };
  for (const Face& face : {Face{"launcher.png", "n"}, Face{"launcher-over.png", "o"},
                           Face{"launcher-pressed.png", "d"}}) {
    SCOPED_TRACE(face.picture);
    const RgbaPicture preview = ReadRgbaPng(Out() / face.picture);
    // Opaque skin beside the title, where the demo skin has no control.
    EXPECT_EQ(preview.At(300, 40), skin.At(300, 40));
    // [link1] to [link3] of the demo skin: buttons at their sections' x and y.
    const struct {
      int number;
      int x;
      int y;
    } buttons[] = {{1, 36, 405}, {2, 636, 22}, {3, 666, 22}};
    for (const auto& button : buttons) {
      const RgbaPicture picture =
          ReadRgbaPng(DemoConfig(std::to_string(button.number) + "_" + face.suffix + ".png"));
      const int cx = picture.width / 2;
      const int cy = picture.height / 2;
      ASSERT_EQ(picture.At(cx, cy) >> 24, 0xFFu);
      EXPECT_EQ(preview.At(button.x + cx, button.y + cy), picture.At(cx, cy))
          << "button " << button.number;
    }
  }
}

TEST_F(ToolPreview, MarksTheHtmlAreaInsteadOfAPage) {
  const std::string client = PackDemo();
  ASSERT_EQ(RunLauncherTool({"preview", client, "-o", Out().string()}).exit_code, 0);
  const RgbaPicture skin = ReadRgbaPng(DemoConfig("main1.png"));
  const RgbaPicture preview = ReadRgbaPng(Out() / "launcher.png");
  // [link4] of the demo skin: x 36, y 80, 648 x 316. Its middle is no longer the skin's.
  const int x = 36 + 648 / 2;
  const int y = 80 + 316 / 4;
  EXPECT_NE(preview.At(x, y), skin.At(x, y));
  EXPECT_EQ(preview.At(x, y) >> 24, 0xFFu);
}

// ---------------------------------------------------------------------------------------------
// Arguments and failures: a clear line, the exit status, and no picture that looks whole.

struct BadUse {
  const char* name;
  std::vector<std::string> arguments;  // "CLIENT" and "OUT" stand for the test's paths
  int exit_code;
  std::string message;
};

void PrintTo(const BadUse& use, std::ostream* out) { *out << use.name; }

class ToolPreviewBadUse : public ToolPreview, public ::testing::WithParamInterface<BadUse> {};

TEST_P(ToolPreviewBadUse, SaysWhatIsWrongAndWritesNothing) {
  const std::string client = PackDemo();
  const std::string not_packed = scratch_ / "notes.txt";
  std::ofstream(not_packed) << "not a client\n";
  std::vector<std::string> arguments = {"preview"};
  for (const std::string& word : GetParam().arguments) {
    if (word == "CLIENT") {
      arguments.push_back(client);
    } else if (word == "NOT_PACKED") {
      arguments.push_back(not_packed);
    } else if (word == "MISSING") {
      arguments.push_back(scratch_ / "no-such-client");
    } else if (word == "OUT") {
      arguments.push_back(Out().string());
    } else {
      arguments.push_back(word);
    }
  }
  const ChildResult run = RunLauncherTool(arguments);
  EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Out()));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ToolPreviewBadUse,
    ::testing::Values(
        BadUse{"NoArguments", {}, 2, "usage: launcher-tool preview OUT -o DIR"},
        BadUse{"NoFolder", {"CLIENT"}, 2, "usage: launcher-tool preview OUT -o DIR"},
        BadUse{"OptionWithoutFolder", {"CLIENT", "-o"}, 2, "usage:"},
        BadUse{"TwoClients", {"CLIENT", "CLIENT", "-o", "OUT"}, 2, "usage:"},
        BadUse{"TwoFolders", {"CLIENT", "-o", "OUT", "-o", "OUT"}, 2, "usage:"},
        BadUse{"MissingClient", {"MISSING", "-o", "OUT"}, 1, "no-such-client: no such file"},
        BadUse{"NotAPackedClient",
               {"NOT_PACKED", "-o", "OUT"},
               1,
               "notes.txt: no package can be opened in this executable"}),
    [](const ::testing::TestParamInfo<BadUse>& param) { return std::string(param.param.name); });

// A package whose launcher or game window the client cannot make: the reason, and no folder.
struct MissingPicture {
  const char* name;
  std::string entry;
  std::string message;
};

void PrintTo(const MissingPicture& missing, std::ostream* out) { *out << missing.name; }

class ToolPreviewMissingPicture : public ToolPreview,
                                  public ::testing::WithParamInterface<MissingPicture> {};

TEST_P(ToolPreviewMissingPicture, GivesNoPictures) {
  const std::string client =
      PackDemo([](const fs::path& skin) { fs::remove(skin / GetParam().entry); });
  const ChildResult run = RunLauncherTool({"preview", client, "-o", Out().string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("launcher-tool preview: " + GetParam().message), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(Out()));
}

INSTANTIATE_TEST_SUITE_P(
    Package, ToolPreviewMissingPicture,
    ::testing::Values(
        MissingPicture{"Background", "config/main1.png",
                       "config/main1.png is missing or no picture: the client stops at start"},
        MissingPicture{"SpriteSheet", "config/style.png", "the game window does not start"},
        MissingPicture{"Logo", "config/logo.png", "the game window does not start"}),
    [](const ::testing::TestParamInfo<MissingPicture>& param) {
      return std::string(param.param.name);
    });

// The client restores the game window to its configured minimum size, whatever it is: one far
// beyond any screen is named, not drawn.
TEST_F(ToolPreview, GameWindowTooLargeToDrawIsNamed) {
  const std::string client = PackDemo([](const fs::path& skin) {
    const fs::path cg = skin / "config" / "cg.txt";
    std::string text = testing::ReadFileText(cg);
    for (const auto& [from, to] : {std::pair{"minGameWidth=1000", "minGameWidth=20000"},
                                   std::pair{"minGameHeight=640", "minGameHeight=20000"}}) {
      ASSERT_NE(text.find(from), std::string::npos);
      text.replace(text.find(from), std::string(from).size(), to);
    }
    testing::WriteFileText(cg, text);
  });
  const ChildResult run = RunLauncherTool({"preview", client, "-o", Out().string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("launcher-tool preview: game-normal.png would be 20000 x 20000 pixels"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(ToolPreview, FolderThatCannotBeMadeIsNamed) {
  const std::string client = PackDemo();
  // A file stands where a folder on the way should be.
  const fs::path blocker = scratch_.path() / "blocker";
  std::ofstream(blocker) << "a file\n";
  const fs::path out = blocker / "preview";
  const ChildResult run = RunLauncherTool({"preview", client, "-o", out.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("launcher-tool preview: cannot make the folder " + out.string()),
            std::string::npos)
      << run.err;
  EXPECT_EQ(FilesIn(scratch_.path() / "blocker"), std::vector<std::string>{});
}

// A picture that cannot be written leaves neither a part of itself nor a partial file; those
// written before it are whole.
TEST_F(ToolPreview, PictureThatCannotBeWrittenLeavesNoPartOfIt) {
  const std::string client = PackDemo();
  fs::create_directories(Out() / "game-normal.png");
  const ChildResult run = RunLauncherTool({"preview", client, "-o", Out().string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(
      run.err.find("launcher-tool preview: cannot write " + (Out() / "game-normal.png").string()),
      std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_directory(Out() / "game-normal.png"));
  for (const std::string& name : FilesIn(Out())) {
    EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
    if (name == "game-normal.png") continue;
    EXPECT_GT(ReadRgbaPng(Out() / name).width, 0) << name;
  }
}

}  // namespace
}  // namespace launcher
