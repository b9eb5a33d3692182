/*
 * Checks the two generators of the script that swaps a running program for its download, one for
 * Windows batch and one for the POSIX shell. Text takes the executable and the download and gives
 * the whole script, or nothing when a path cannot be written into it. Most tests compare that
 * text, the file names and the start command literally. The last two hand the shell script to a
 * real /bin/sh and look at the files afterwards.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "update/batch_replacement_script.h"
#include "update/shell_replacement_script.h"

namespace launcher {
namespace {

// The script sleeps a second before it swaps the files.
constexpr std::chrono::milliseconds kShellLimit{30000};

struct ScriptCase {
  std::string executable;
  std::string download;
  std::string expected;
};

void ExpectTexts(const platform::ReplacementScript& script, const std::vector<ScriptCase>& cases) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.executable);
    // Text returns an optional, so a refused path also fails this comparison instead of being read
    // as text.
    EXPECT_EQ(script.Text(c.executable, c.download), c.expected);
  }
}

// Each bad path is refused both as the executable and as the download.
void ExpectRefused(const platform::ReplacementScript& script, const std::string& good,
                   const std::vector<std::string>& bad_paths) {
  for (const std::string& bad : bad_paths) {
    SCOPED_TRACE(bad);
    // `good` must be a path the script accepts in both roles, or a refusal here would say nothing
    // about `bad`.
    EXPECT_FALSE(script.Text(bad, good).has_value());
    EXPECT_FALSE(script.Text(good, bad).has_value());
  }
}

TEST(BatchReplacementScriptTest, WritesItsLinesWithDoubledBackslashesAndPercents) {
  // The second argument of rename is a bare name, since the command renames within the folder of
  // its first argument. The steps are: wait, set the executable aside as the backup, give the
  // download the executable's name, and bring the backup back if nothing stands at the
  // executable's path. The last line starts that path.
  ExpectTexts(BatchReplacementScript(),
              {
                  {"C:\\Games\\Launcher.exe", "C:\\Work\\1000Launcher.exe",
                   "@ping 127.0.0.1 -n 2 -w 1000 > nul \n"
                   "rename \"C:\\\\Games\\\\Launcher.exe\" \"Launcher_back_up.exe\"\n"
                   "rename  \"C:\\\\Work\\\\1000Launcher.exe\" \"Launcher.exe\"\n"
                   "if not exist \"C:\\\\Games\\\\Launcher.exe\" "
                   "rename \"C:\\\\Games\\\\Launcher_back_up.exe\" \"Launcher.exe\"\n"
                   "\"C:\\\\Games\\\\Launcher.exe\"\n"},
                  // Inside the quotes & ^ ' and blanks are literal; only % needs doubling.
                  {"C:\\My Games\\100% & Co^'s\\Play %PATH%.exe", "D:\\w d\\-5Play %PATH%.exe",
                   "@ping 127.0.0.1 -n 2 -w 1000 > nul \n"
                   "rename \"C:\\\\My Games\\\\100%% & Co^'s\\\\Play %%PATH%%.exe\" "
                   "\"Launcher_back_up.exe\"\n"
                   "rename  \"D:\\\\w d\\\\-5Play %%PATH%%.exe\" \"Play %%PATH%%.exe\"\n"
                   "if not exist \"C:\\\\My Games\\\\100%% & Co^'s\\\\Play %%PATH%%.exe\" "
                   "rename \"C:\\\\My Games\\\\100%% & Co^'s\\\\Launcher_back_up.exe\" "
                   "\"Play %%PATH%%.exe\"\n"
                   "\"C:\\\\My Games\\\\100%% & Co^'s\\\\Play %%PATH%%.exe\"\n"},
              });
}

TEST(BatchReplacementScriptTest, RefusesPathsThatNoQuotingCanHold) {
  // A double quote would end the quoting and a line break would end the command; control
  // characters, 0x7F among them, are refused too. The explicit length keeps the NUL inside the
  // string, where a plain literal would stop at it.
  ExpectRefused(BatchReplacementScript(), "C:\\Games\\Launcher.exe",
                {"C:\\a\"b.exe", "C:\\a\nb.exe", "C:\\a\rb.exe", std::string("C:\\a\0b.exe", 11),
                 "C:\\a\x01.exe", "C:\\a\x7f.exe"});
}

// A stand-in for a console code page that holds ASCII alone: enough to see that the whole
// script passes through the encoder and that a path it cannot hold refuses the script.
std::optional<std::string> AsciiConsole(const std::string& utf8) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // The prefix marks what went through the encoder. If only the paths were encoded, the script
  // would still begin with "@ping".
  return ascii ? std::optional<std::string>("[console]" + utf8) : std::nullopt;
}

TEST(BatchReplacementScriptTest, WritesTheScriptInTheConsoleCodePage) {
  const BatchReplacementScript script(AsciiConsole);
  const std::optional<std::string> text =
      script.Text("C:\\Games\\Launcher.exe", "C:\\Work\\1000Launcher.exe");
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->starts_with("[console]@ping 127.0.0.1")) << *text;
  // The folder name is not ASCII, so the encoder gives nullopt, and Text has to pass that on
  // rather than write a damaged path.
  ExpectRefused(script, "C:\\Games\\Launcher.exe", {"C:\\游戏\\Launcher.exe"});
}

TEST(BatchReplacementScriptTest, NamesAndStartCommand) {
  const BatchReplacementScript script;
  EXPECT_EQ(script.ScriptName(), "Launcher_update.bat");
  EXPECT_EQ(script.BackupName(), "Launcher_back_up.exe");
  // The batch file is itself the program, while the shell variant names /bin/sh and passes its
  // script as an argument.
  const platform::CommandLine command = script.StartCommand("C:\\Work dir\\Launcher_update.bat");
  EXPECT_EQ(command.program, "C:\\Work dir\\Launcher_update.bat");
  EXPECT_TRUE(command.arguments.empty());
  // Quoted, so a blank in the folder cannot make Windows run C:\Work instead.
  EXPECT_EQ(command.ToWindowsCommandLine(), "\"C:\\Work dir\\Launcher_update.bat\"");
}

TEST(ShellReplacementScriptTest, QuotesEveryPathSoNoCharacterActs) {
  // Inside single quotes the shell takes everything literally except the single quote, so that one
  // is written as '\'': close, escaped quote, reopen. Thus it's becomes 'it'\''s'. The -- ends the
  // options, which keeps -1launcher from being read as one. If the first mv fails nothing has
  // changed and the script stops; if the second fails the backup is moved back first. The new
  // program stays in the download's folder under the executable's name and is started from there.
  ExpectTexts(ShellReplacementScript(),
              {
                  {"/opt/game/launcher", "/work/1000launcher",
                   "#!/bin/sh\n"
                   "sleep 1\n"
                   "mv -f -- '/opt/game/launcher' '/opt/game/Launcher_back_up' || exit 1\n"
                   "mv -f -- '/work/1000launcher' '/work/launcher' || "
                   "{ mv -f -- '/opt/game/Launcher_back_up' '/opt/game/launcher'; exit 1; }\n"
                   "chmod +x -- '/work/launcher'\n"
                   "exec '/work/launcher'\n"},
                  {"/opt/My Games/it's $HOME/\\x `id`", "/w d/%^&\"q\"/-5\\x `id`",
                   "#!/bin/sh\n"
                   "sleep 1\n"
                   "mv -f -- '/opt/My Games/it'\\''s $HOME/\\x `id`' "
                   "'/opt/My Games/it'\\''s $HOME/Launcher_back_up' || exit 1\n"
                   "mv -f -- '/w d/%^&\"q\"/-5\\x `id`' '/w d/%^&\"q\"/\\x `id`' || "
                   "{ mv -f -- '/opt/My Games/it'\\''s $HOME/Launcher_back_up' "
                   "'/opt/My Games/it'\\''s $HOME/\\x `id`'; exit 1; }\n"
                   "chmod +x -- '/w d/%^&\"q\"/\\x `id`'\n"
                   "exec '/w d/%^&\"q\"/\\x `id`'\n"},
                  // A bare name stays in the current folder and is never looked up in PATH.
                  {"launcher", "-1launcher",
                   "#!/bin/sh\n"
                   "sleep 1\n"
                   "mv -f -- 'launcher' './Launcher_back_up' || exit 1\n"
                   "mv -f -- '-1launcher' './launcher' || "
                   "{ mv -f -- './Launcher_back_up' 'launcher'; exit 1; }\n"
                   "chmod +x -- './launcher'\n"
                   "exec './launcher'\n"},
              });
}

TEST(ShellReplacementScriptTest, RefusesPathsWithoutAFileName) {
  // The first two paths have no last component to name the backup or the new program after. The
  // length of 4 keeps the NUL in the third.
  ExpectRefused(ShellReplacementScript(), "/opt/game/launcher",
                {"", "/opt/", std::string("/a\0b", 4)});
}

TEST(ShellReplacementScriptTest, NamesAndStartCommand) {
  const ShellReplacementScript script;
  EXPECT_EQ(script.ScriptName(), "Launcher_update.sh");
  EXPECT_EQ(script.BackupName(), "Launcher_back_up");
  // Started through /bin/sh, the script file needs no execute permission of its own.
  const platform::CommandLine command = script.StartCommand("/work dir/Launcher_update.sh");
  EXPECT_EQ(command.program, "/bin/sh");
  EXPECT_EQ(command.arguments, std::vector<std::string>{"/work dir/Launcher_update.sh"});
}

// The real shell runs the script among folder names built to break a careless script.
TEST(ShellReplacementScriptTest, RealShellSwapsFilesWhoseNamesHoldShellSyntax) {
  const testing::TempDir temp;
  // Holds both kinds of quote, two command substitutions, a separator, a backslash, a wildcard and
  // a line break. The substitutions touch different files, so a failure shows which form got
  // through. The batch script refuses a line break, but single quotes in the shell can hold it.
  const std::string nasty = "it's $(touch PWNED) `touch PWNED2`; \"q\" \\ * \n line";
  const std::filesystem::path exe_dir = temp.path() / ("exe " + nasty);
  const std::filesystem::path work_dir = temp.path() / ("work " + nasty);
  std::filesystem::create_directories(exe_dir);
  std::filesystem::create_directories(work_dir);
  const std::string executable = (exe_dir / ("launcher " + nasty)).string();
  // The download's name lacks the nasty part, so the test can tell that the new name is taken from
  // the executable and not from the download.
  const std::string download = (work_dir / "-7launcher").string();
  testing::WriteFileText(executable, "old");
  // The new program leaves a mark beside itself when it starts.
  testing::WriteFileText(download, "#!/bin/sh\ntouch \"$0.started\"\n");

  const ShellReplacementScript script;
  const std::optional<std::string> text = script.Text(executable, download);
  ASSERT_TRUE(text.has_value());
  const std::string script_path = (work_dir / script.ScriptName()).string();
  testing::WriteFileText(script_path, *text);
  // The child runs in the temporary folder, so a substitution that did run would leave its
  // relative PWNED file there, where the last checks look.
  const testing::ChildResult run = testing::RunChild(
      {.argv = {"/bin/sh", script_path}, .directory = temp.path().string()}, kShellLimit);
  // exec puts the new program in the shell's place, so this status is that program's own and its
  // mark exists by the time the child has ended.
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const std::filesystem::path replaced = work_dir / ("launcher " + nasty);
  // The old program is kept beside where it stood, not in the download's folder.
  EXPECT_EQ(testing::ReadFileBytes(exe_dir / "Launcher_back_up"),
            std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(download));
  EXPECT_TRUE(std::filesystem::exists(replaced.string() + ".started"));
  // The script's chmod has to set this bit before exec, or the new program could not start.
  EXPECT_NE(std::filesystem::status(replaced).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "PWNED"));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "PWNED2"));
}

// The download is gone when the script runs: the executable must come back from its backup.
TEST(ShellReplacementScriptTest, RealShellPutsTheBackupBackWhenTheDownloadCannotMove) {
  const testing::TempDir temp;
  const std::string executable = (temp.path() / "launcher").string();
  // Only a path: no file is written there, so the first mv succeeds and the second fails.
  const std::string download = (temp.path() / "-7launcher").string();
  testing::WriteFileText(executable, "old");

  const ShellReplacementScript script;
  const std::optional<std::string> text = script.Text(executable, download);
  ASSERT_TRUE(text.has_value());
  const std::string script_path = (temp.path() / script.ScriptName()).string();
  testing::WriteFileText(script_path, *text);
  const testing::ChildResult run = testing::RunChild(
      {.argv = {"/bin/sh", script_path}, .directory = temp.path().string()}, kShellLimit);

  // The status comes from the exit 1 after the restoring mv, so chmod and exec are not reached.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(testing::ReadFileText(executable), "old");
  // The backup is moved back, not copied, so nothing remains under its name.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / script.BackupName()));
}

}  // namespace
}  // namespace launcher
