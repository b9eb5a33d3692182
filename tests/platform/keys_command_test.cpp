#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/linux/ed25519.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

using platform::linux_backend::ed25519::Verify;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileText;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const std::filesystem::path& path) {
  const auto bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Runs the real launcher-tool in `dir`; arguments are plain words without quotes.
ToolRun RunTool(const TempDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.path().string() + "' && '" LAUNCHER_TOOL_BINARY "' " +
                              arguments + " > tool.out 2> tool.err";
  ToolRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadText(dir.path() / "tool.out");
  run.err = ReadText(dir.path() / "tool.err");
  return run;
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat status;
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

TEST(LauncherToolKeys, MakesAKeyPairAndSignsWithIt) {
  TempDir dir;
  const ToolRun keygen = RunTool(dir, "keygen -o release");
  ASSERT_EQ(keygen.status, 0) << keygen.err;
  EXPECT_EQ(ModeOf(dir.path() / "release.key"), 0600u);
  const std::string public_line = ReadText(dir.path() / "release.pub");
  EXPECT_EQ(public_line.size(), 45u);
  EXPECT_EQ(keygen.out, public_line);
  EXPECT_NE(ReadText(dir.path() / "release.key").find("PRIVATE KEY"), std::string::npos);

  WriteFileText(dir.path() / "launcher-2.0", "the new executable");
  const ToolRun sign = RunTool(dir, "sign release.key launcher-2.0");
  ASSERT_EQ(sign.status, 0) << sign.err;
  const auto signature = ReadFileBytes(dir.path() / "launcher-2.0.sig");
  const auto file = ReadFileBytes(dir.path() / "launcher-2.0");
  EXPECT_EQ(signature.size(), 64u);
  EXPECT_TRUE(Verify(public_line, file, signature));

  ASSERT_EQ(RunTool(dir, "sign -o other.sig release.key launcher-2.0").status, 0);
  EXPECT_TRUE(Verify(public_line, file, ReadFileBytes(dir.path() / "other.sig")));
}

TEST(LauncherToolKeys, NeverOverwritesAPrivateKey) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir, "keygen -o release").status, 0);
  const std::string key = ReadText(dir.path() / "release.key");
  const std::string public_line = ReadText(dir.path() / "release.pub");
  const ToolRun again = RunTool(dir, "keygen -o release");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("release.key"), std::string::npos) << again.err;
  EXPECT_EQ(ReadText(dir.path() / "release.key"), key);
  EXPECT_EQ(ReadText(dir.path() / "release.pub"), public_line);
}

TEST(LauncherToolKeys, ExplainsEveryMistake) {
  TempDir dir;
  WriteFileText(dir.path() / "file", "bytes");
  WriteFileText(dir.path() / "bad.key", "not a key");
  ASSERT_EQ(RunTool(dir, "keygen -o good").status, 0);
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"keygen", "usage"},
      {"keygen -o", "usage"},
      {"keygen -o a extra", "usage"},
      {"keygen -o missing/folder/key", "cannot create"},
      {"sign good.key", "usage"},
      {"sign good.key file -o", "usage"},
      {"sign missing.key file", "cannot read missing.key"},
      {"sign bad.key file", "not an Ed25519 private key"},
      {"sign good.pub file", "not an Ed25519 private key"},
      {"sign good.key missing", "cannot read missing"},
      {"sign good.key file -o missing/folder/sig", "cannot create"},
  };
  for (const Case& mistake : cases) {
    const ToolRun run = RunTool(dir, mistake.arguments);
    EXPECT_EQ(run.status, 1) << mistake.arguments;
    EXPECT_NE(run.err.find(mistake.message), std::string::npos) << mistake.arguments << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "file.sig"));
}

}  // namespace
}  // namespace launcher
