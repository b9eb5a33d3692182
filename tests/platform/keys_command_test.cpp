/*
 * Drives launcher-tool as a child process and checks its keygen and sign commands from outside, by
 * exit code, output and the files left behind. Each test has its own temporary folder, where
 * `keygen -o NAME` writes NAME.key and NAME.pub, and sign takes a private key and then a file.
 * Signatures are checked inside the test process by Verify, with the public line just as keygen
 * saved it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "linux/ed25519.h"
#include "support/file_mode.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

using platform::linux_backend::ed25519::Verify;
using testing::ChildResult;
using testing::FileMode;
using testing::ReadFileBytes;
using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

// Runs the real launcher-tool in `dir`; arguments are plain words without quotes.
ChildResult RunTool(const TempDir& dir, const std::string& arguments) {
  // Splits at white space, so no argument can contain a space or be empty. The tool runs in the
  // temporary folder, which is why the tests can give relative names.
  std::istringstream words(arguments);
  return testing::RunLauncherTool(
      {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()},
      dir.path().string());
}

TEST(LauncherToolKeys, MakesAKeyPairAndSignsWithIt) {
  TempDir dir;
  const ChildResult keygen = RunTool(dir, "keygen -o release");
  ASSERT_EQ(keygen.exit_code, 0) << keygen.err;
  // The private key may be read and written by its owner alone.
  EXPECT_EQ(FileMode(dir.path() / "release.key"), 0600u);
  const std::string public_line = ReadFileText(dir.path() / "release.pub");
  EXPECT_EQ(public_line.size(), 45u);
  // What is printed equals the saved file byte for byte, so it can be copied from the terminal.
  EXPECT_EQ(keygen.out, public_line);
  EXPECT_NE(ReadFileText(dir.path() / "release.key").find("PRIVATE KEY"), std::string::npos);

  WriteFileText(dir.path() / "launcher-2.0", "the new executable");
  const ChildResult sign = RunTool(dir, "sign release.key launcher-2.0");
  ASSERT_EQ(sign.exit_code, 0) << sign.err;
  const auto signature = ReadFileBytes(dir.path() / "launcher-2.0.sig");
  const auto file = ReadFileBytes(dir.path() / "launcher-2.0");
  // An Ed25519 signature is 64 bytes long, so the file holds it raw, with no header or text
  // encoding.
  EXPECT_EQ(signature.size(), 64u);
  EXPECT_TRUE(Verify(public_line, file, signature));

  // -o replaces the default name, which is the signed file's name with .sig added.
  ASSERT_EQ(RunTool(dir, "sign -o other.sig release.key launcher-2.0").exit_code, 0);
  EXPECT_TRUE(Verify(public_line, file, ReadFileBytes(dir.path() / "other.sig")));
}

TEST(LauncherToolKeys, NeverOverwritesAPrivateKey) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir, "keygen -o release").exit_code, 0);
  const std::string key = ReadFileText(dir.path() / "release.key");
  const std::string public_line = ReadFileText(dir.path() / "release.pub");
  const ChildResult again = RunTool(dir, "keygen -o release");
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("release.key"), std::string::npos) << again.err;
  // The contents are compared because an exit code of 1 alone would not show that the key was
  // emptied first. The public file must stay too, or it would no longer match the key.
  EXPECT_EQ(ReadFileText(dir.path() / "release.key"), key);
  EXPECT_EQ(ReadFileText(dir.path() / "release.pub"), public_line);
}

TEST(LauncherToolKeys, ExplainsEveryMistake) {
  TempDir dir;
  WriteFileText(dir.path() / "file", "bytes");
  WriteFileText(dir.path() / "bad.key", "not a key");
  // A working pair is made first, so the rows that use good.key fail only for the mistake they
  // show. good.pub then serves as the wrong half of the pair.
  ASSERT_EQ(RunTool(dir, "keygen -o good").exit_code, 0);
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
    const ChildResult run = RunTool(dir, mistake.arguments);
    EXPECT_EQ(run.exit_code, 1) << mistake.arguments;
    // The message goes to the error stream, and the expected text is only a part of it.
    EXPECT_NE(run.err.find(mistake.message), std::string::npos) << mistake.arguments << run.err;
  }
  // None of the failed sign commands may leave a signature under the default name.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "file.sig"));
}

}  // namespace
}  // namespace launcher
