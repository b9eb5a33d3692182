#pragma once

#include "platform/files.h"

namespace launcher::platform::win32_backend {

// Files through the wide-character Win32 calls; paths are UTF-8 with '\' as separator.
class Win32FileSystem : public FileSystem {
 public:
  std::string CurrentDirectory() override;
  std::string ExecutablePath() override;
  std::string Join(std::string_view directory, std::string_view name) const override;
  char Separator() const override { return '\\'; }
  bool Exists(const std::string& path) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& directory) override;
  // The file is opened for reading with read sharing only and mapped read-only; the handle,
  // the mapping and the view live as long as the returned object.
  std::unique_ptr<MappedFile> MapReadOnly(const std::string& path, MapError* error) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path) override;
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
};

}  // namespace launcher::platform::win32_backend
