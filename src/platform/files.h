#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::platform {

// A read-only view of a whole file; the bytes stay valid as long as the object lives.
class MappedFile {
 public:
  virtual ~MappedFile() = default;
  virtual std::span<const uint8_t> Bytes() const = 0;
};

enum class MapError { kNone, kOpenFailed, kMappingFailed, kViewFailed };

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual bool Write(std::span<const uint8_t> bytes) = 0;
  // Flushes and closes; false when anything written was lost.
  virtual bool Close() = 0;
};

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to buffer.size() bytes; returns how many were read, 0 at the end or on error.
  virtual size_t Read(std::span<uint8_t> buffer) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The working directory, or an empty text when it cannot be read.
  virtual std::string CurrentDirectory() = 0;
  // The full path of the running executable.
  virtual std::string ExecutablePath() = 0;
  // Joins a directory and a file name with the platform's separator.
  virtual std::string Join(std::string_view directory, std::string_view name) const = 0;
  virtual char Separator() const = 0;

  virtual bool Exists(const std::string& path) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // The names of the regular files directly in the folder, in no particular order; empty
  // when it cannot be read.
  virtual std::vector<std::string> ListFiles(const std::string& directory) = 0;

  virtual std::unique_ptr<MappedFile> MapReadOnly(const std::string& path, MapError* error) = 0;
  // Creates the file for writing; fails when anything is there already, a link included, so
  // that nobody can make the client write through a name planted in a shared folder.
  virtual std::unique_ptr<OutputFile> CreateNew(const std::string& path) = 0;
  virtual std::unique_ptr<InputFile> OpenForReading(const std::string& path) = 0;
};

}  // namespace launcher::platform
