/*
 * Runs XdgShortcuts against real files in a temporary home folder: finding the desktop folder,
 * writing .desktop entries, reading their targets back and listing them. The fixture points HOME
 * at that folder and clears XDG_CONFIG_HOME before each test, so lookups do not depend on the
 * account that runs the tests. SetUp makes the config folder but no desktop folder; a test that
 * needs one calls MakeDesktop first, and others rely on its absence.
 */
#include "linux/xdg_shortcuts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace launcher::platform::linux_backend {
namespace {

using testing::ListFiles;
using testing::TempDir;
using testing::WriteFileText;

std::string ReadText(const std::string& path) {
  const auto bytes = testing::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A home folder of our own for every test, with its config folder where XDG expects it.
class XdgShortcutsTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process and is not put back afterwards. Clearing
  // XDG_CONFIG_HOME matters because ReadsUserDirsFromXdgConfigHome leaves it set, and a later test
  // would otherwise read its settings from there.
  void SetUp() override {
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(home.path() / ".config");
  }
  void MakeDesktop(const std::string& name = "Desktop") {
    std::filesystem::create_directories(home.path() / name);
  }
  std::string Desktop() const { return (home.path() / "Desktop").string(); }

  TempDir home;
  XdgShortcuts shortcuts;
};

TEST_F(XdgShortcutsTest, FindsTheDesktopFolder) {
  const std::string home_path = home.path().string();
  // A configured folder wins if it exists; one that is missing gives no result. Without a config
  // file, or with a relative value, the answer is $HOME/Desktop, again only if it exists. Blanks
  // before the key are skipped, \" is unescaped and a slash at the end is dropped, so
  // "$HOME/My\"Desk/" gives My"Desk in the home folder, and "$HOME/" gives the home folder itself.
  struct Case {
    const char* user_dirs;  // nullptr: no user-dirs.dirs
    const char* folder;     // made before asking
    std::optional<std::string> expected;
  } cases[] = {
      {nullptr, "Desktop", home_path + "/Desktop"},
      {nullptr, nullptr, std::nullopt},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
       "Schreibtisch", home_path + "/Schreibtisch"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"$HOME/My\\\"Desk/\"\n", "My\"Desk",
       home_path + "/My\"Desk"},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "", home_path},
      {"XDG_DESKTOP_DIR=\"relative/path\"\n", "Desktop", home_path + "/Desktop"},
      {"XDG_DESKTOP_DIR=\"$HOME/Gone\"\n", nullptr, std::nullopt},
  };
  for (const Case& check : cases) {
    // The rows share one home folder. Without this removal the Desktop folder made for the first
    // row would still be there for the second, which expects no result.
    std::filesystem::remove_all(home.path() / ".config");
    std::filesystem::remove_all(home.path() / "Desktop");
    std::filesystem::create_directories(home.path() / ".config");
    if (check.user_dirs) WriteFileText(home.path() / ".config/user-dirs.dirs", check.user_dirs);
    // An empty name is not null: it stands for the home folder, which exists already, so nothing
    // new is made.
    if (check.folder) MakeDesktop(check.folder);
    EXPECT_EQ(shortcuts.DesktopDirectory(), check.expected)
        << (check.user_dirs ? check.user_dirs : "(none)");
  }
}

TEST_F(XdgShortcutsTest, ReadsUserDirsFromXdgConfigHome) {
  TempDir config;
  // The value is an absolute path without $HOME. It names Desktop2, so the answer cannot be
  // confused with the default folder name.
  WriteFileText(config.path() / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + Desktop() + "2\"\n");
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  MakeDesktop("Desktop2");
  EXPECT_EQ(shortcuts.DesktopDirectory(), Desktop() + "2");
}

TEST_F(XdgShortcutsTest, NamesTheDesktopAsTheWorkingDirectoryWouldWithAHomeEndingInASlash) {
  setenv("HOME", (home.path().string() + "/").c_str(), 1);
  std::filesystem::create_directories(home.path() / ".config");
  // Both HOME and the value end in a slash. Plain substitution would give "//Desktop/", while the
  // expected path has single slashes and none at the end, so that it compares equal to the same
  // folder named elsewhere.
  WriteFileText(home.path() / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop/\"\n");
  MakeDesktop();
  EXPECT_EQ(shortcuts.DesktopDirectory(), Desktop());
}

TEST_F(XdgShortcutsTest, WritesAnExecutableEntryNamedAfterTheFile) {
  MakeDesktop();
  const std::string path = Desktop() + "/My Game.desktop";
  // Name is the file name without its extension. A null icon leaves the Icon line out altogether,
  // which the comparison of the whole text proves.
  ASSERT_TRUE(shortcuts.Create("/opt/game/launcher", path, nullptr));
  EXPECT_EQ(ReadText(path),
            "[Desktop Entry]\nType=Application\nName=My Game\nExec=\"/opt/game/launcher\"\n");
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask removes the file type bits and leaves the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0755u);

  const std::string icon = "/opt/game/icon.png";
  // Here the extension is the whole file name, so Name comes out empty. std::filesystem would see
  // this differently: for a leading dot, stem() returns ".desktop" and extension() is empty.
  ASSERT_TRUE(shortcuts.Create("/opt/game/launcher", Desktop() + "/.desktop", &icon));
  const std::string text = ReadText(Desktop() + "/.desktop");
  EXPECT_NE(text.find("\nName=\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\nIcon=/opt/game/icon.png\n")) << text;
}

TEST_F(XdgShortcutsTest, ResolvesEveryPathItWrites) {
  MakeDesktop();
  // These targets hold characters with a meaning in an Exec line: blanks, quotes, backslashes,
  // dollar signs, backticks, percent signs, which start field codes such as %U, and control
  // characters. Create has to escape them and ResolveTarget has to undo exactly that.
  const std::string targets[] = {
      "/opt/game/launcher",
      "/home/player/My Games/the launcher",
      "/tmp/quote\"d/back\\slash/dollar$HOME/`tick`/100%/%U",
      "/tmp/tab\there/new\nline",
      "/tmp/ünïcödé/启动",
  };
  for (const std::string& target : targets) {
    // The same file is used for each target, so later rounds also replace an existing entry.
    const std::string path = Desktop() + "/entry.desktop";
    ASSERT_TRUE(shortcuts.Create(target, path, nullptr)) << target;
    EXPECT_EQ(shortcuts.ResolveTarget(path), target);
  }
}

TEST_F(XdgShortcutsTest, ReplacesAnEntryWithoutLeavingATemporaryFile) {
  MakeDesktop();
  const std::string path = Desktop() + "/Game.desktop";
  WriteFileText(path, "[Desktop Entry]\nExec=/somewhere/else\n");
  ASSERT_TRUE(shortcuts.Create("/opt/game/launcher", path, nullptr));
  EXPECT_EQ(shortcuts.ResolveTarget(path), "/opt/game/launcher");
  // The exact listing shows that the old entry was replaced and that nothing else stayed behind in
  // the folder.
  EXPECT_EQ(ListFiles(Desktop()), std::vector<std::string>{"Game.desktop"});
}

TEST_F(XdgShortcutsTest, FailsToCreateInAMissingFolder) {
  // SetUp made no Desktop folder, and Create must report that rather than make one.
  EXPECT_FALSE(shortcuts.Create("/opt/game/launcher", Desktop() + "/Game.desktop", nullptr));
}

TEST_F(XdgShortcutsTest, ReadsTheFirstWordOfExecInTheMainGroup) {
  MakeDesktop();
  // Keys in other groups are ignored wherever they stand, and so is TryExec. Carriage returns and
  // blanks around "=" are dropped. Two layers are undone in order, string escapes and then
  // quoting: the file holds four backslashes between a and b, the first layer leaves two and the
  // second leaves one. In the same way \s turns into a blank first, and the split then ends the
  // word at "/no".
  struct Case {
    const char* text;
    std::optional<std::string> target;
  } cases[] = {
      {"[Desktop Entry]\nExec=/usr/bin/game %U\n", "/usr/bin/game"},
      {"[Desktop Entry]\r\nName=x\r\nExec = \"/usr/bin/my game\" --flag\r\n", "/usr/bin/my game"},
      {"[Desktop Action new]\nExec=/other\n[Desktop Entry]\nExec=/main\n", "/main"},
      {"[Desktop Entry]\nExec=/main\n[Desktop Action new]\nExec=/other\n", "/main"},
      {"[Desktop Entry]\nExec=\"/a\\\\\\\\b\"\n", "/a\\b"},
      {"[Desktop Entry]\nExec=/no\\sblank\n", "/no"},  // unescaped before it is split
      {"[Desktop Entry]\nTryExec=/usr/bin/game\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/unterminated\n", std::nullopt},
      {"[Desktop Entry]\nExec=\n", std::nullopt},
      {"[Other]\nExec=/usr/bin/game\n", std::nullopt},
      {"", std::nullopt},
  };
  const std::string path = Desktop() + "/case.desktop";
  for (const Case& check : cases) {
    WriteFileText(path, check.text);
    EXPECT_EQ(shortcuts.ResolveTarget(path), check.target) << check.text;
  }
  EXPECT_EQ(shortcuts.ResolveTarget(Desktop() + "/missing.desktop"), std::nullopt);
  // A folder can be opened like a file but has no text to read, so it too gives no target.
  EXPECT_EQ(shortcuts.ResolveTarget(Desktop()), std::nullopt);
}

TEST_F(XdgShortcutsTest, APipeNamedLikeAShortcutDoesNotHoldTheScan) {
  MakeDesktop();
  const std::string pipe = Desktop() + "/pipe.desktop";
  // Opening a pipe for reading normally blocks until a writer opens it, and this one has no
  // writer. A plain open in ResolveTarget would hang here instead of failing.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(shortcuts.ResolveTarget(pipe), std::nullopt);
}

TEST_F(XdgShortcutsTest, ListsOnlyDesktopEntriesUpToTheLimit) {
  MakeDesktop();
  // In "x.desktop.bak" the extension stands in the middle, so the match has to be made at the end
  // of the name.
  for (const char* name : {"a.desktop", "b.desktop", "c.desktop", "notes.txt", "x.desktop.bak"}) {
    WriteFileText(Desktop() + "/" + name, "");
  }
  std::vector<std::string> listed = shortcuts.List(Desktop(), 10);
  // Folder order is up to the file system, so the list is sorted before it is compared. For the
  // same reason the check with a limit of 2 looks at the count and not at the names.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{Desktop() + "/a.desktop", Desktop() + "/b.desktop",
                                              Desktop() + "/c.desktop"}));
  EXPECT_EQ(shortcuts.List(Desktop(), 2).size(), 2u);
  EXPECT_TRUE(shortcuts.List(Desktop() + "/missing", 10).empty());
  EXPECT_EQ(shortcuts.Extension(), ".desktop");
}

}  // namespace
}  // namespace launcher::platform::linux_backend
