/*
 * Implements the file service on POSIX calls and C stdio. Opening methods return an owning object,
 * or null on failure, and that object's destructor releases the mapping or stream. Descriptors are
 * opened close-on-exec, so programs the client starts do not inherit them. Path queries report
 * failure as an empty string, and listing as an empty vector.
 */
#include "linux/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace launcher::platform::linux_backend {

namespace {

// Owns one mapping. A null address with size 0 stands for an empty file, which has nothing to
// unmap.
class MmapFile : public MappedFile {
 public:
  MmapFile(void* address, size_t size) : address_(address), size_(size) {}
  ~MmapFile() override {
    if (address_ != nullptr) munmap(address_, size_);
  }
  MmapFile(const MmapFile&) = delete;
  MmapFile& operator=(const MmapFile&) = delete;

  std::span<const uint8_t> Bytes() const override {
    return {static_cast<const uint8_t*>(address_), size_};
  }

 private:
  void* address_;
  size_t size_;
};

// Failure is sticky: after one short write, every later Write and Close returns false, so a caller
// may check only the final Close.
class StdioOutputFile : public OutputFile {
 public:
  explicit StdioOutputFile(FILE* file) : file_(file) {}
  ~StdioOutputFile() override { Close(); }
  StdioOutputFile(const StdioOutputFile&) = delete;
  StdioOutputFile& operator=(const StdioOutputFile&) = delete;

  bool Write(std::span<const uint8_t> bytes) override {
    if (file_ == nullptr) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    return !failed_;
  }
  // Buffered bytes may reach the disk only in fclose, so a full disk can first show here. Repeated
  // calls, including the destructor's, return the remembered result without touching the stream
  // again.
  bool Close() override {
    if (file_ == nullptr) return !failed_;
    if (std::ferror(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
  }

 private:
  FILE* file_;
  bool failed_ = false;
};

class StdioInputFile : public InputFile {
 public:
  explicit StdioInputFile(FILE* file) : file_(file) {}
  ~StdioInputFile() override { std::fclose(file_); }
  StdioInputFile(const StdioInputFile&) = delete;
  StdioInputFile& operator=(const StdioInputFile&) = delete;

  // A count below the buffer's size means the end of the file or a read error.
  size_t Read(std::span<uint8_t> buffer) override {
    return std::fread(buffer.data(), 1, buffer.size(), file_);
  }

 private:
  FILE* file_;
};

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string PosixFileSystem::CurrentDirectory() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only ERANGE means the buffer was too small. It doubles from 256 bytes up to 1 MiB, twelve
    // doublings, before giving up.
    if (errno != ERANGE || buffer.size() >= (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string PosixFileSystem::ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink neither terminates its result nor reports truncation, so a completely filled buffer
    // counts as too small: 255 bytes in 256 are accepted, 256 are read again with 512.
    if (static_cast<size_t>(length) < buffer.size()) return {buffer.data(), size_t(length)};
    if (buffer.size() >= (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string PosixFileSystem::Join(std::string_view directory, std::string_view name) const {
  std::string path(directory);
  path += '/';
  path += name;
  return path;
}

// stat follows links: a folder counts as existing, a link whose target is gone does not.
bool PosixFileSystem::Exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

// unlink removes a link itself, never its target.
bool PosixFileSystem::Remove(const std::string& path) { return unlink(path.c_str()) == 0; }

// Returns bare names in the order readdir gives them, unsorted. The entries "." and ".." drop out
// because they are directories.
std::vector<std::string> PosixFileSystem::ListFiles(const std::string& directory) {
  std::vector<std::string> names;
  DIR* folder = opendir(directory.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = readdir(folder)) {
    struct stat status;
    // A link is no file of ours, whatever it points to.
    if (fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(folder);
  return names;
}

std::unique_ptr<MappedFile> PosixFileSystem::MapReadOnly(const std::string& path, MapError* error) {
  auto fail = [error](MapError reason) -> std::unique_ptr<MappedFile> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };
  // The checks below use this descriptor rather than the path, so they describe the very file that
  // gets mapped. It closes on return; the mapping stays valid without it.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return fail(MapError::kOpenFailed);
  struct stat status;
  if (fstat(file.get(), &status) != 0) return fail(MapError::kMappingFailed);
  // Only a regular file is a file here, as on Windows, where a folder does not open.
  if (!S_ISREG(status.st_mode)) return fail(MapError::kOpenFailed);
  if (error != nullptr) *error = MapError::kNone;
  const auto size = static_cast<size_t>(status.st_size);
  // mmap refuses a length of 0; an empty file is an empty view.
  if (size == 0) return std::make_unique<MmapFile>(nullptr, 0);
  void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (address == MAP_FAILED) return fail(MapError::kMappingFailed);
  return std::make_unique<MmapFile>(address, size);
}

std::unique_ptr<OutputFile> PosixFileSystem::CreateNew(const std::string& path) {
  // O_EXCL makes the call fail when the name is already taken, even by a dangling link, so nothing
  // existing is overwritten.
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) return nullptr;
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    // A failed fdopen leaves the descriptor with the caller; on success the stream owns it and
    // fclose closes it.
    close(descriptor);
    return nullptr;
  }
  return std::make_unique<StdioOutputFile>(file);
}

std::unique_ptr<InputFile> PosixFileSystem::OpenForReading(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioInputFile>(file);
}

}  // namespace launcher::platform::linux_backend
