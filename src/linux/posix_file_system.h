/*
 * Declares the file service for Linux, stateless, so each call stands alone and the objects it
 * returns do not depend on it.
 */
#pragma once

#include "platform/files.h"

namespace launcher::platform::linux_backend {

class PosixFileSystem : public FileSystem {
 public:
  std::string CurrentDirectory() override;
  std::string ExecutablePath() override;
  std::string Join(std::string_view directory, std::string_view name) const override;
  char Separator() const override { return '/'; }
  bool Exists(const std::string& path) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& directory) override;
  // `error` may be null. When given, it is set on success too, to kNone; an empty file succeeds
  // with an empty view.
  std::unique_ptr<MappedFile> MapReadOnly(const std::string& path, MapError* error) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path) override;
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
};

}  // namespace launcher::platform::linux_backend
