// Files through the wide-character calls: mapping, reading, writing, paths.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "win32/win32_file_system.h"
#include "win32_test_support.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::TempDir;

// A name outside every ANSI code page, so that only the W calls can reach the file.
constexpr char kWideName[] = "启动-Ω.bin";

// Byte i is 13 * i + 1 modulo 256: 1, 14, 27, and at i = 20 it wraps from 261 to 5. As 13 is odd,
// all 256 values come up before the pattern repeats, so lost or shifted bytes show up.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 1);
  return bytes;
}

// Succeeds only if creating, writing and closing all do; a file that already exists stops it at
// the first step, with nothing written.
bool WriteWhole(Win32FileSystem& files, const std::string& path,
                const std::vector<uint8_t>& bytes) {
  auto output = files.CreateNew(path);
  return output != nullptr && output->Write(bytes) && output->Close();
}

// Gives an empty vector for a file that cannot be opened as well as for an empty one. Reads at
// most 1000 bytes at a time until a read returns 0, so 5000 bytes take at least five reads and a
// last one.
std::vector<uint8_t> ReadWhole(Win32FileSystem& files, const std::string& path) {
  auto input = files.OpenForReading(path);
  std::vector<uint8_t> bytes;
  if (input == nullptr) return bytes;
  uint8_t buffer[1000];
  while (size_t count = input->Read(buffer)) bytes.insert(bytes.end(), buffer, buffer + count);
  return bytes;
}

TEST(Win32FileSystem, MapsAWholeFileReadOnly) {
  TempDir dir;
  Win32FileSystem files;
  const std::string path = files.Join(dir.path().string(), kWideName);
  // More than 64 KiB and no multiple of the 4096-byte page, so the length must come from the file
  // and not from whole pages.
  const std::vector<uint8_t> bytes = Pattern(70000);
  ASSERT_TRUE(WriteWhole(files, path, bytes));
  // Starts as a failure, so that kNone can only come from the call. The test of the failures below
  // starts from kNone for the same reason.
  MapError error = MapError::kOpenFailed;
  const auto mapped = files.MapReadOnly(path, &error);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(error, MapError::kNone);
  EXPECT_EQ(std::vector<uint8_t>(mapped->Bytes().begin(), mapped->Bytes().end()), bytes);
  // The mapping shares reading only: nobody may change the bytes under it.
  EXPECT_FALSE(launcher::testing::OpensForWriting(path));
  // The open mapping keeps the file from being deleted, while reading it a second time still
  // works.
  EXPECT_FALSE(files.Remove(path));
  EXPECT_EQ(ReadWhole(files, path), bytes);
}

TEST(Win32FileSystem, NamesWhatKeepsAFileFromBeingMapped) {
  TempDir dir;
  Win32FileSystem files;
  const std::string empty = files.Join(dir.path().string(), "empty.bin");
  ASSERT_TRUE(WriteWhole(files, empty, {}));
  struct Case {
    std::string path;
    MapError expected;
  };
  const Case cases[] = {
      {files.Join(dir.path().string(), "missing.bin"), MapError::kOpenFailed},
      {dir.path().string(), MapError::kOpenFailed},  // a folder is no file
      {"\xFF\xFE not UTF-8", MapError::kOpenFailed},
      {"", MapError::kOpenFailed},
      {empty, MapError::kMappingFailed},  // Windows maps no empty file
  };
  for (const Case& c : cases) {
    MapError error = MapError::kNone;
    EXPECT_EQ(files.MapReadOnly(c.path, &error), nullptr) << c.path;
    EXPECT_EQ(error, c.expected) << c.path;
  }
}

TEST(Win32FileSystem, WritesReadsAndRemovesFilesByUnicodeNames) {
  TempDir dir;
  Win32FileSystem files;
  const std::string path = files.Join(dir.path().string(), kWideName);
  ASSERT_TRUE(WriteWhole(files, path, Pattern(5000)));
  // The file carries the wide name itself, not a code-page rendering of it.
  const std::wstring wide_path = dir.path().wstring() + L"\\启动-Ω.bin";
  EXPECT_NE(GetFileAttributesW(wide_path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(files.Exists(path));
  EXPECT_EQ(ReadWhole(files, path), Pattern(5000));
  // A file is only created where nothing is yet.
  EXPECT_FALSE(WriteWhole(files, path, {1, 2, 3}));
  EXPECT_EQ(ReadWhole(files, path), Pattern(5000));
  EXPECT_TRUE(files.Remove(path));
  EXPECT_FALSE(files.Exists(path));
  EXPECT_FALSE(files.Remove(path));
  EXPECT_EQ(files.OpenForReading(path), nullptr);
  // The file at path is gone by now, so this name lies in a folder that does not exist, and
  // CreateNew does not make one.
  EXPECT_EQ(files.CreateNew(files.Join(path, "no-such-folder")), nullptr);
}

TEST(Win32FileSystem, ListsTheFilesOfAFolderByTheirUnicodeNames) {
  TempDir dir;
  Win32FileSystem files;
  for (const char* name : {kWideName, "plain.txt"}) {
    ASSERT_TRUE(WriteWhole(files, files.Join(dir.path().string(), name), {1}));
  }
  // A folder beside the two files, which the listing must leave out.
  ASSERT_TRUE(CreateDirectoryW((dir.path() / "folder").wstring().c_str(), nullptr));
  std::vector<std::string> names = files.ListFiles(dir.path().string());
  // The order of a listing is not promised. Strings compare by unsigned bytes, so "plain.txt"
  // comes before the name that starts with a non-ASCII character.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"plain.txt", kWideName}));
  EXPECT_TRUE(files.ListFiles(files.Join(dir.path().string(), "missing")).empty());
}

TEST(Win32FileSystem, KnowsItsExecutableAndWorkingDirectory) {
  TempDir dir;
  Win32FileSystem files;
  EXPECT_EQ(files.Separator(), '\\');
  EXPECT_EQ(files.Join("C:\\a", "b.txt"), "C:\\a\\b.txt");

  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::string executable = files.ExecutablePath();
  // Compares the file names only, as the same folder can be spelled in more than one way.
  EXPECT_EQ(std::filesystem::path(executable).filename(), std::filesystem::path(module).filename());
  EXPECT_TRUE(files.Exists(executable));

  const std::filesystem::path sub = dir.path() / L"目录";
  std::filesystem::create_directory(sub);
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(sub.wstring().c_str()));
  const std::string current = files.CurrentDirectory();
  // The working directory belongs to the whole process, and Windows does not remove a folder that
  // is in use as one. It is put back before the check and before dir goes.
  SetCurrentDirectoryW(previous);
  EXPECT_EQ(current, files.Join(dir.path().string(), "目录"));
}

}  // namespace
}  // namespace launcher::platform::win32_backend
