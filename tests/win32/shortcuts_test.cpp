// .lnk files written, listed and read back in Wine's desktop folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "win32/shell_link_shortcuts.h"
#include "win32/wide_text.h"
#include "support/temp_dir.h"

namespace launcher::platform::win32_backend {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) { return fs::path(Widen(utf8).value_or(L"")); }

// Shortcut files this test writes on the desktop, removed again whatever happens.
class DesktopShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::string> desktop = shortcuts_.DesktopDirectory();
    ASSERT_TRUE(desktop.has_value());
    desktop_ = *desktop;
    ASSERT_TRUE(fs::is_directory(PathOf(desktop_))) << desktop_;
  }
  void TearDown() override {
    for (const std::string& file : written_) {
      std::error_code ignored;
      fs::remove(PathOf(file), ignored);
    }
  }
  std::string OnDesktop(const std::string& name) {
    written_.push_back(desktop_ + "\\" + name);
    return written_.back();
  }

  ShellLinkShortcuts shortcuts_;
  std::string desktop_;
  std::vector<std::string> written_;
};

TEST_F(DesktopShortcuts, WritesAShortcutThatResolvesToItsTarget) {
  launcher::testing::TempDir dir;
  // The target is a real file, as the running executable is. Wine keeps a link's target in
  // the ANSI code page (Windows-1252 here), so the target's name stays within it; the
  // shortcut's own name is beyond any ANSI code page.
  const std::string target = dir.path().string() + "\\jeu é launcher.exe";
  launcher::testing::WriteFileText(PathOf(target), "MZ");
  const std::string shortcut = OnDesktop("游戏 h8 test.lnk");
  ASSERT_TRUE(shortcuts_.Create(target, shortcut, nullptr));
  EXPECT_TRUE(fs::exists(PathOf(shortcut)));
  EXPECT_EQ(shortcuts_.ResolveTarget(shortcut), target);
  const std::vector<std::string> listed = shortcuts_.List(desktop_, 1000);
  EXPECT_NE(std::find(listed.begin(), listed.end(), shortcut), listed.end());
}

TEST_F(DesktopShortcuts, ReplacesAShortcutOfTheSameName) {
  const std::string shortcut = OnDesktop("h8 replaced.lnk");
  const std::string icon = "C:\\windows\\system32\\shell32.dll";
  ASSERT_TRUE(shortcuts_.Create("C:\\old\\target.exe", shortcut, &icon));
  ASSERT_TRUE(shortcuts_.Create("C:\\new\\target.exe", shortcut, nullptr));
  EXPECT_EQ(shortcuts_.ResolveTarget(shortcut), "C:\\new\\target.exe");
}

TEST_F(DesktopShortcuts, ListsOnlyShortcutFilesUpToTheLimit) {
  for (const char* name : {"h8 list a.lnk", "h8 list b.lnk", "h8 list c.lnk"}) {
    ASSERT_TRUE(shortcuts_.Create("C:\\x.exe", OnDesktop(name), nullptr));
  }
  launcher::testing::WriteFileText(PathOf(OnDesktop("h8 list note.txt")), "not a shortcut");
  const std::vector<std::string> all = shortcuts_.List(desktop_, 1000);
  EXPECT_EQ(std::count_if(
                all.begin(), all.end(),
                [](const std::string& path) { return path.find("h8 list") != std::string::npos; }),
            3);
  for (const std::string& path : all) EXPECT_EQ(path.substr(path.size() - 4), ".lnk") << path;
  EXPECT_EQ(shortcuts_.List(desktop_, 2).size(), 2u);
  EXPECT_TRUE(shortcuts_.List(desktop_, 0).empty());
  EXPECT_TRUE(shortcuts_.List(desktop_ + "\\no such folder", 1000).empty());
}

TEST_F(DesktopShortcuts, ReadsNoTargetFromWhatIsNoShortcut) {
  const std::string fake = OnDesktop("h8 fake.lnk");
  launcher::testing::WriteFileText(PathOf(fake), "this is no shell link");
  EXPECT_EQ(shortcuts_.ResolveTarget(fake), std::nullopt);
  EXPECT_EQ(shortcuts_.ResolveTarget(desktop_ + "\\h8 missing.lnk"), std::nullopt);
  EXPECT_EQ(shortcuts_.Extension(), ".lnk");
}

}  // namespace
}  // namespace launcher::platform::win32_backend
