/*
 * Checks the POSIX file system class on real files in a temporary folder that each test makes for
 * itself where it needs one. Files are mostly prepared and read back with the test helpers, so
 * that a mistake in the class's writing cannot be hidden by the same mistake in its reading.
 * Failure shows as a null pointer or false, and for mappings a MapError gives the reason.
 */
#include "linux/posix_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace launcher::platform::linux_backend {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PosixFileSystem, MapsTheWholeFileReadOnly) {
  TempDir dir;
  WriteFileBytes(dir / "file", Bytes("package bytes"));
  PosixFileSystem files;
  // Starts as a failure, so the check below proves that success overwrites it.
  MapError error = MapError::kOpenFailed;
  const auto mapped = files.MapReadOnly(dir / "file", &error);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(error, MapError::kNone);
  EXPECT_EQ(std::vector<uint8_t>(mapped->Bytes().begin(), mapped->Bytes().end()),
            Bytes("package bytes"));
}

// mmap refuses a length of zero, so an empty file needs a path of its own. The result must be an
// object without bytes, since null would mean failure.
TEST(PosixFileSystem, MapsAnEmptyFileAsNoBytes) {
  TempDir dir;
  WriteFileBytes(dir / "empty", {});
  PosixFileSystem files;
  MapError error = MapError::kOpenFailed;
  const auto mapped = files.MapReadOnly(dir / "empty", &error);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(error, MapError::kNone);
  EXPECT_TRUE(mapped->Bytes().empty());
}

TEST(PosixFileSystem, RefusesToMapWhatIsNoRegularFile) {
  TempDir dir;
  PosixFileSystem files;
  // A folder can be opened for reading on Linux, so opening alone does not rule it out; the kind
  // of file has to be checked.
  for (const std::string& path : {dir / "missing", dir.path().string()}) {
    MapError error = MapError::kNone;
    EXPECT_EQ(files.MapReadOnly(path, &error), nullptr) << path;
    EXPECT_EQ(error, MapError::kOpenFailed) << path;
  }
}

TEST(PosixFileSystem, WritesThenReadsBackInPieces) {
  TempDir dir;
  PosixFileSystem files;
  const std::string path = files.Join(dir.path().string(), "written");
  auto output = files.CreateNew(path);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(output->Write(Bytes("first ")));
  EXPECT_TRUE(output->Write(Bytes("second")));
  EXPECT_TRUE(output->Close());
  EXPECT_EQ(ReadFileBytes(path), Bytes("first second"));

  auto input = files.OpenForReading(path);
  ASSERT_NE(input, nullptr);
  // Twelve bytes through a buffer of five come as 5, 5 and 2, and then 0 ends the loop. Only the
  // first `count` bytes are new; after the last read the rest is left over from the one before.
  std::vector<uint8_t> buffer(5);
  std::string read;
  while (const size_t count = input->Read(buffer))
    read.append(buffer.begin(), buffer.begin() + count);
  EXPECT_EQ(read, "first second");
}

// Whatever lies under the name already, a file or a link to one or to nothing, stays as it
// was: nobody can make the client write through a name planted in its folder.
TEST(PosixFileSystem, CreatesOnlyWhereNothingIsYet) {
  TempDir dir;
  WriteFileBytes(dir / "old", Bytes("old content"));
  std::filesystem::create_symlink(dir / "old", dir.path() / "link");
  std::filesystem::create_symlink(dir / "elsewhere", dir.path() / "dangling");
  PosixFileSystem files;
  // The dangling link is the hard case: plain creation would follow it and make the file it points
  // to, while exclusive creation fails on the link itself.
  for (const char* name : {"old", "link", "dangling"}) {
    EXPECT_EQ(files.CreateNew(dir / name), nullptr) << name;
  }
  EXPECT_EQ(ReadFileBytes(dir / "old"), Bytes("old content"));
  // Shows that nothing was created through the dangling link.
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(PosixFileSystem, FailsToOpenInAMissingFolder) {
  TempDir dir;
  PosixFileSystem files;
  // Missing parent folders are not made along the way.
  EXPECT_EQ(files.CreateNew(dir / "no/such/file"), nullptr);
  EXPECT_EQ(files.OpenForReading(dir / "missing"), nullptr);
}

TEST(PosixFileSystem, RemovesFilesAndSaysWhenThereWasNone) {
  TempDir dir;
  WriteFileBytes(dir / "leftover", Bytes("x"));
  PosixFileSystem files;
  EXPECT_TRUE(files.Exists(dir / "leftover"));
  EXPECT_TRUE(files.Remove(dir / "leftover"));
  EXPECT_FALSE(files.Exists(dir / "leftover"));
  // The second removal finds nothing and says so.
  EXPECT_FALSE(files.Remove(dir / "leftover"));
}

TEST(PosixFileSystem, KnowsItsWorkingDirectoryAndExecutable) {
  PosixFileSystem files;
  EXPECT_EQ(files.CurrentDirectory(), std::filesystem::current_path().string());
  // The kernel keeps this link to the running program, so the expected path does not depend on how
  // the test was started.
  EXPECT_EQ(files.ExecutablePath(), std::filesystem::read_symlink("/proc/self/exe").string());
  // The space stays as it is, with no quoting or escaping.
  EXPECT_EQ(files.Join("/a b", "c"), "/a b/c");
}

}  // namespace
}  // namespace launcher::platform::linux_backend
