/*
 * Keeps a file system in memory, as paths mapped to shared, immutable byte vectors. A write stores
 * a new vector instead of changing the old one, so mappings and readers opened earlier keep the
 * contents they started with. Output files send their data back through WriteTo, where scripted
 * write failures take effect. The mutex is held for single operations only, not for the life of an
 * open file, so operations on different handles can interleave.
 */
#include "support/fake/fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace launcher::platform::fake {

namespace {

// Holds its own reference to the bytes, so a later change to the file leaves the view as it
// was, as with a real mapping of a file that is replaced by rename.
class FakeMappedFile : public MappedFile {
 public:
  explicit FakeMappedFile(std::shared_ptr<const std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  std::span<const uint8_t> Bytes() const override { return *bytes_; }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

class FakeInputFile : public InputFile {
 public:
  explicit FakeInputFile(std::shared_ptr<const std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  size_t Read(std::span<uint8_t> buffer) override {
    // position_ never passes the end and the bytes cannot change, so the subtraction cannot wrap.
    // Ten bytes read through a 4-byte buffer give 4, 4, 2 and then 0, the sign of the end.
    const size_t count = std::min(buffer.size(), bytes_->size() - position_);
    // The check avoids calling memcpy with the null pointer that an empty vector or buffer may
    // have.
    if (count > 0) std::memcpy(buffer.data(), bytes_->data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  size_t position_ = 0;
};

}  // namespace

// Writes land in the stored file at once, as if the file were unbuffered.
class FakeFileSystem::Output : public OutputFile {
 public:
  // Keeps a reference to the file system, which must outlive the output file.
  Output(FakeFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  bool Write(std::span<const uint8_t> bytes) override {
    if (!ok_) return false;
    // All bytes written so far are collected and stored again as a whole: "ab" then "cd" stores
    // "ab", then "abcd". Each write thus replaces whatever else was put at the path in between.
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    // A failure sticks: later writes and Close report false too, and the stored file keeps what
    // the last successful write left.
    ok_ = owner_.WriteTo(path_, written_);
    return ok_;
  }
  bool Close() override { return ok_; }

 private:
  FakeFileSystem& owner_;
  std::string path_;
  std::vector<uint8_t> written_;
  bool ok_ = true;
};

std::string FakeFileSystem::CurrentDirectory() {
  std::lock_guard lock(mutex_);
  return current_directory_;
}

std::string FakeFileSystem::ExecutablePath() {
  std::lock_guard lock(mutex_);
  return executable_path_;
}

// The separator is added unconditionally, even after an empty directory or one that already ends
// in it.
std::string FakeFileSystem::Join(std::string_view directory, std::string_view name) const {
  std::string path(directory);
  path += separator_;
  path += name;
  return path;
}

bool FakeFileSystem::Exists(const std::string& path) {
  std::lock_guard lock(mutex_);
  return files_.contains(path);
}

bool FakeFileSystem::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Recorded before the outcome is known, so the list also holds attempts to remove files that do
  // not exist.
  removals_.push_back(path);
  return files_.erase(path) > 0;
}

std::vector<std::string> FakeFileSystem::ListFiles(const std::string& directory) {
  std::lock_guard lock(mutex_);
  // The separator in the prefix keeps a sibling such as "dirx" from matching "dir". A further
  // separator after the prefix means a deeper folder, whose files are left out: with "/", "dir/a"
  // gives "a" and "dir/sub/b" gives nothing.
  const std::string prefix = directory + separator_;
  std::vector<std::string> names;
  for (const auto& entry : files_) {
    const std::string& path = entry.first;
    if (path.starts_with(prefix) && path.find(separator_, prefix.size()) == std::string::npos) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  return names;
}

// A missing file reports kOpenFailed even if another failure is scripted for its path. The error
// is also written on success, as kNone, and the pointer may be null when the caller does not need
// it.
std::unique_ptr<MappedFile> FakeFileSystem::MapReadOnly(const std::string& path, MapError* error) {
  std::lock_guard lock(mutex_);
  MapError result = MapError::kNone;
  const auto file = files_.find(path);
  if (file == files_.end()) {
    result = MapError::kOpenFailed;
  } else if (const auto failure = mapping_failures_.find(path);
             failure != mapping_failures_.end()) {
    result = failure->second;
  }
  if (error != nullptr) *error = result;
  if (result != MapError::kNone) return nullptr;
  return std::make_unique<FakeMappedFile>(file->second);
}

std::unique_ptr<OutputFile> FakeFileSystem::CreateNew(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (creation_failures_.contains(path) || files_.contains(path)) return nullptr;
  // The empty file exists from this moment, before the first write, so a second CreateNew for the
  // same path returns null.
  files_[path] = std::make_shared<const std::vector<uint8_t>>();
  return std::make_unique<Output>(*this, path);
}

// Scripted mapping failures are not consulted here, so a file that cannot be mapped can still be
// read.
std::unique_ptr<InputFile> FakeFileSystem::OpenForReading(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto file = files_.find(path);
  if (file == files_.end()) return nullptr;
  return std::make_unique<FakeInputFile>(file->second);
}

bool FakeFileSystem::WriteTo(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  // Looked up at each write, so a failure scripted while an output is open hits its next write;
  // creating the file still succeeds.
  if (write_failures_.contains(path)) return false;
  files_[path] = std::make_shared<const std::vector<uint8_t>>(bytes);
  return true;
}

void FakeFileSystem::set_current_directory(std::string directory) {
  std::lock_guard lock(mutex_);
  current_directory_ = std::move(directory);
}

void FakeFileSystem::set_executable_path(std::string path) {
  std::lock_guard lock(mutex_);
  executable_path_ = std::move(path);
}

void FakeFileSystem::SetFile(const std::string& path, std::vector<uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // Scripted failures do not apply here: a test can always place a file, replacing one already
  // there.
  files_[path] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void FakeFileSystem::SetFile(const std::string& path, std::string_view text) {
  SetFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> FakeFileSystem::File(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto file = files_.find(path);
  if (file == files_.end()) return std::nullopt;
  // Returns a copy made under the lock, unaffected by later writes.
  return *file->second;
}

std::optional<std::string> FakeFileSystem::FileText(const std::string& path) const {
  // Takes no lock here, since File does its own locking.
  const auto bytes = File(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> FakeFileSystem::Paths() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  for (const auto& entry : files_) paths.push_back(entry.first);
  return paths;
}

// Scripting the same path again replaces the earlier error.
void FakeFileSystem::FailMapping(const std::string& path, MapError error) {
  std::lock_guard lock(mutex_);
  mapping_failures_[path] = error;
}

void FakeFileSystem::FailCreation(const std::string& path) {
  std::lock_guard lock(mutex_);
  creation_failures_.insert(path);
}

void FakeFileSystem::FailWrites(const std::string& path) {
  std::lock_guard lock(mutex_);
  write_failures_.insert(path);
}

std::vector<std::string> FakeFileSystem::removals() const {
  std::lock_guard lock(mutex_);
  return removals_;
}

}  // namespace launcher::platform::fake
