/*
 * Makes scratch directories for tests and moves whole files in and out of memory. The byte helpers
 * and the text helpers share one path each way: bytes are read through the text reader, and text
 * is written through the byte writer, so neither direction translates line endings.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "util/whole_file.h"

namespace launcher::testing {

// create_directory makes the folder only when no such name exists, so a fresh name is ours
// alone; the Windows tests share this code, where mkdtemp does not exist.
TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("launcher-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no fresh temporary directory");
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed deletion without throwing, as an exception
  // leaving a destructor would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  const std::string text = ReadFileText(path);
  return {text.begin(), text.end()};
}

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened inserts nothing, so the result is an empty string, just as for an
  // empty file.
  text << in.rdbuf();
  return text.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteWholeFile(path, {bytes});
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> ListFiles(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no specified order; sorting lets callers compare the list
  // directly.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace launcher::testing
