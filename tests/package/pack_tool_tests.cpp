/*
 * Runs the launcher tool's pack command on files in a temporary folder and reads the written
 * executable back to see what it holds. ReadPacked splits such a file where its executable image
 * ends, and ExpectEntries compares the archive behind that point with the skin that went in. The
 * successful packs must leave the executable part byte for byte as it was, whether the client was
 * bare or already carried a package. The refusals are judged by exit status, error text and the
 * absence of an output file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "package/executable_layout.h"
#include "package/package.h"
#include "support/archive_fixture.h"
#include "support/executable_fixture.h"
#include "support/file_mode.h"
#include "support/launcher_tool_run.h"
#include "support/temp_dir.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::FileMode;
using testing::LongText;
using testing::MakeZip;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::TextBytes;
using testing::WriteFileBytes;

// A skin folder on disk: relative name -> contents.
void WriteSkin(const fs::path& folder, const std::vector<testing::ZipSource>& files) {
  // Names may contain folders, as in "config/sub dir/x.txt", so the parent folders are made before
  // the file is written.
  for (const testing::ZipSource& file : files) {
    fs::create_directories((folder / file.name).parent_path());
    WriteFileBytes(folder / file.name, file.contents);
  }
}

// As 37 is odd, i * 37 runs through all 256 byte values before it repeats, so the 1024 bytes hold
// each value four times, zero and line breaks included.
std::vector<uint8_t> BinaryBytes() {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 1024; ++i) bytes.push_back(static_cast<uint8_t>(i * 37));
  return bytes;
}

// What a packed client holds, read as the client reads it.
struct PackedContents {
  std::vector<uint8_t> executable;
  std::vector<uint8_t> archive;
  std::vector<std::string> names;
  ExecutableFormat format = ExecutableFormat::kPe32;
};

PackedContents ReadPacked(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  PackedContents contents;
  const std::optional<ExecutableLayout> layout = FindExecutableLayout(bytes);
  EXPECT_TRUE(layout) << path;
  // The expectation above does not stop the helper, so this return keeps the empty layout from
  // being read. The caller then gets empty contents, which fail its own comparisons.
  if (!layout) return contents;
  contents.format = layout->format;
  contents.executable.assign(bytes.begin(),
                             bytes.begin() + static_cast<ptrdiff_t>(layout->archive_start));
  contents.archive.assign(bytes.begin() + static_cast<ptrdiff_t>(layout->archive_start),
                          bytes.end());
  // An archive that cannot be opened leaves the names empty here; ExpectEntries reports it.
  if (const std::unique_ptr<Package> package = Package::Open(contents.archive)) {
    contents.names = package->EntryNames();
  }
  return contents;
}

// The names are compared as a list, so an extra, missing or reordered entry fails as well as a
// changed one. Callers have to list `expected` in archive order.
void ExpectEntries(const PackedContents& packed, const std::vector<testing::ZipSource>& expected) {
  const std::unique_ptr<Package> package = Package::Open(packed.archive);
  ASSERT_TRUE(package);
  std::vector<std::string> expected_names;
  for (const testing::ZipSource& entry : expected) {
    expected_names.push_back(entry.name);
    EXPECT_EQ(package->ReadEntry(entry.name), entry.contents) << entry.name;
  }
  EXPECT_EQ(packed.names, expected_names);
  for (const testing::ZipRecord& record : testing::ReadZipRecords(packed.archive)) {
    // Pictures are stored as they are (their pixels are deflated already), the rest deflated.
    EXPECT_EQ(record.method, record.name.ends_with(".png") ? 0 : 8) << record.name;
  }
}

class PackToolTest : public ::testing::Test {
 protected:
  PackToolTest() : client_(ReadFileBytes(LAUNCHER_BINARY)) {}

  // Hands back the result unchecked, so that each test can show the tool's error text when the
  // exit code is not the one it wants.
  ChildResult Pack(const std::string& client, const fs::path& skin, const fs::path& out) {
    return testing::RunLauncherTool({"pack", client, skin.string(), "-o", out.string()});
  }

  TempDir temp_;
  const std::vector<uint8_t> client_;
};

// The other tests compare the packed executable part with the whole of client_. That works only if
// the built client has nothing behind its image, which this test establishes.
TEST_F(PackToolTest, TheBuiltClientEndsWhereItsFileEnds) {
  const std::optional<ExecutableLayout> layout = FindExecutableLayout(client_);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->format, ExecutableFormat::kElf64);
  EXPECT_EQ(layout->archive_start, client_.size());
}

TEST_F(PackToolTest, AppendsAFolderSkinToTheRealClient) {
  // In the order the archive is expected to hold them. The text and the picture cover both ways of
  // storing, and the last name has a nested folder with a blank in it.
  const std::vector<testing::ZipSource> skin = {{"config/cg.txt", LongText(20000)},
                                                {"config/main1.png", BinaryBytes()},
                                                {"config/sub dir/x.txt", TextBytes("x")}};
  WriteSkin(temp_.path() / "skin", skin);
  const fs::path out = temp_.path() / "packed";

  const ChildResult run = Pack(LAUNCHER_BINARY, temp_.path() / "skin", out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Searching backwards from position 0 can match only at the start, so this tests how the output
  // begins and leaves the rest open.
  EXPECT_EQ(run.out.rfind("packed 3 entries into " + out.string(), 0), 0u) << run.out;

  const PackedContents packed = ReadPacked(out);
  EXPECT_EQ(packed.format, ExecutableFormat::kElf64);
  EXPECT_EQ(packed.executable, client_);
  ExpectEntries(packed, skin);
  // The output must keep the client's file mode; without its execute permission it could not be
  // started.
  EXPECT_EQ(FileMode(out), FileMode(LAUNCHER_BINARY));
  // No partial file may stay beside the finished output.
  EXPECT_FALSE(fs::exists(out.string() + ".partial"));
}

// The first skin has old.png and the second does not, so an entry left over from the first package
// would show up in the names.
TEST_F(PackToolTest, RepackingReplacesThePackage) {
  WriteSkin(temp_.path() / "first",
            {{"config/cg.txt", TextBytes("first")}, {"config/old.png", BinaryBytes()}});
  const std::vector<testing::ZipSource> second = {{"config/cg.txt", TextBytes("second")},
                                                  {"config/new.png", BinaryBytes()}};
  WriteSkin(temp_.path() / "second", second);
  const fs::path once = temp_.path() / "once";
  const fs::path twice = temp_.path() / "twice";
  ASSERT_EQ(Pack(LAUNCHER_BINARY, temp_.path() / "first", once).exit_code, 0);

  // The input is already a packed client. Had the tool added the new archive behind the old one,
  // the entries or the executable part would not match below.
  const ChildResult run = Pack(once.string(), temp_.path() / "second", twice);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const PackedContents packed = ReadPacked(twice);
  EXPECT_EQ(packed.executable, client_);
  ExpectEntries(packed, second);
}

TEST_F(PackToolTest, TakesTheFileEntriesOfAZipSkinReDeflatedWithForwardSlashes) {
  const fs::path zip = temp_.path() / "skin.zip";
  // The two folder entries, one with each kind of slash, are to be dropped. The stored text must
  // come out deflated, and a backslash inside a name must become a forward slash while its letter
  // case stays.
  WriteFileBytes(zip, MakeZip({{"config/", {}, ZipMethod::kStored},
                               {"config/main1.png", BinaryBytes(), ZipMethod::kStored},
                               {"config/cg.txt", LongText(5000), ZipMethod::kDeflated},
                               {"config\\", {}, ZipMethod::kStored},
                               {"Config\\Odd Name.TXT", TextBytes("kept as stored")}}));
  const fs::path out = temp_.path() / "packed";

  const ChildResult run = Pack(LAUNCHER_BINARY, zip, out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const PackedContents packed = ReadPacked(out);
  EXPECT_EQ(packed.executable, client_);
  // The entries keep the order of the ZIP, with the picture ahead of cg.txt, rather than being
  // sorted by name.
  ExpectEntries(packed, {{"config/main1.png", BinaryBytes()},
                         {"config/cg.txt", LongText(5000)},
                         {"Config/Odd Name.TXT", TextBytes("kept as stored")}});
}

TEST_F(PackToolTest, ReplacesThePackageOfAWindowsClient) {
  // The magic 0x20B marks a PE32+ image. Its one section ends at 0x400 + 0x200 = 0x600, exactly
  // the file size, so whatever is appended begins at 0x600.
  const std::vector<uint8_t> executable = testing::PeImage({.magic = 0x20B,
                                                            .optional_header_size = 240,
                                                            .sections = {{0x400, 0x200}},
                                                            .file_size = 0x600});
  std::vector<uint8_t> client = executable;
  const std::vector<uint8_t> old_package = MakeZip({{"config/cg.txt", TextBytes("old")}});
  client.insert(client.end(), old_package.begin(), old_package.end());
  WriteFileBytes(temp_.path() / "Launcher.exe", client);
  const std::vector<testing::ZipSource> skin = {{"config/cg.txt", TextBytes("new")}};
  WriteSkin(temp_.path() / "skin", skin);
  const fs::path out = temp_.path() / "Packed.exe";

  const ChildResult run = Pack(temp_ / "Launcher.exe", temp_.path() / "skin", out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("PE32+"), std::string::npos) << run.out;
  const PackedContents packed = ReadPacked(out);
  EXPECT_EQ(packed.format, ExecutableFormat::kPe32Plus);
  // Compared with the image as it was before the old package was added, so this also shows that
  // the old package is gone.
  EXPECT_EQ(packed.executable, executable);
  ExpectEntries(packed, skin);
}

// Input the tool cannot use ends with status 1 and a wrong command line with 2. The message is
// only a part of the error text, so its wording around that part may change.
TEST_F(PackToolTest, RefusesWhatItCannotPack) {
  WriteSkin(temp_.path() / "skin", {{"config/cg.txt", TextBytes("[global]")}});
  fs::create_directories(temp_.path() / "empty");
  WriteFileBytes(temp_.path() / "text", TextBytes("not an executable at all"));
  const std::string skin = temp_ / "skin";
  const std::string out = temp_ / "out";
  const struct {
    std::string name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {"missing client", {"pack", temp_ / "none", skin, "-o", out}, 1, "cannot read"},
      {"client without headers", {"pack", temp_ / "text", skin, "-o", out}, 1, "not an executable"},
      {"missing skin", {"pack", LAUNCHER_BINARY, temp_ / "none", "-o", out}, 1, "no skin"},
      {"skin neither folder nor zip",
       {"pack", LAUNCHER_BINARY, temp_ / "text", "-o", out},
       1,
       "neither a folder nor a ZIP"},
      {"empty skin", {"pack", LAUNCHER_BINARY, temp_ / "empty", "-o", out}, 1, "no files"},
      {"out in a missing folder",
       {"pack", LAUNCHER_BINARY, skin, "-o", temp_ / "none/out"},
       1,
       "cannot write"},
      {"no out", {"pack", LAUNCHER_BINARY, skin}, 2, "usage"},
  };
  for (const auto& test : cases) {
    // Calls the tool directly rather than through Pack, as one case leaves out the -o argument
    // that Pack would add.
    const ChildResult run = testing::RunLauncherTool(test.arguments);
    EXPECT_EQ(run.exit_code, test.status) << test.name;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << test.name << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << test.name;
    // No case may leave an output file, and as all of them share one folder, a file left by one
    // would show up in the next as well.
    EXPECT_FALSE(fs::exists(out)) << test.name;
  }
}

}  // namespace
}  // namespace launcher
