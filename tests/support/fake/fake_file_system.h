#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace launcher::platform::fake {

// Files kept in memory, path -> bytes. Paths are taken as given: no normalisation, so a test
// sees exactly the names the core builds.
class FakeFileSystem : public FileSystem {
 public:
  std::string CurrentDirectory() override;
  std::string ExecutablePath() override;
  std::string Join(std::string_view directory, std::string_view name) const override;
  char Separator() const override { return separator_; }
  bool Exists(const std::string& path) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& directory) override;
  std::unique_ptr<MappedFile> MapReadOnly(const std::string& path, MapError* error) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path) override;
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;

  void set_current_directory(std::string directory);
  void set_executable_path(std::string path);
  void set_separator(char separator) { separator_ = separator; }

  void SetFile(const std::string& path, std::vector<uint8_t> bytes);
  void SetFile(const std::string& path, std::string_view text);
  std::optional<std::vector<uint8_t>> File(const std::string& path) const;
  std::optional<std::string> FileText(const std::string& path) const;
  // Every stored path, sorted.
  std::vector<std::string> Paths() const;

  // Scripted failures, each for one path.
  void FailMapping(const std::string& path, MapError error);
  void FailCreation(const std::string& path);
  void FailWrites(const std::string& path);

  // Paths given to Remove, in order, whether or not they existed.
  std::vector<std::string> removals() const;

 private:
  class Output;
  bool WriteTo(const std::string& path, const std::vector<uint8_t>& bytes);

  mutable std::mutex mutex_;
  std::string current_directory_ = "/work";
  std::string executable_path_ = "/work/launcher";
  char separator_ = '/';
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files_;
  std::map<std::string, MapError> mapping_failures_;
  std::set<std::string> creation_failures_;
  std::set<std::string> write_failures_;
  std::vector<std::string> removals_;
};

}  // namespace launcher::platform::fake
