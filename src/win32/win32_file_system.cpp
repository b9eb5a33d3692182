/*
 * Carries out file work through Win32 calls, widening each path it is given before the system sees
 * it. Files are opened through one helper that yields an owned handle or null; the mapped, output
 * and input objects then take the handle over and close it when they go. Failures come back as
 * null, false, 0 or an empty result, and a path that cannot be widened or is empty counts as a
 * failure without a system call.
 */
#include "win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "win32/wide_text.h"
#include "win32/win32_handles.h"

namespace launcher::platform::win32_backend {

namespace {

// Paths longer than this are not read from the system.
constexpr DWORD kMaxPathCharacters = 32768;

class Win32MappedFile : public MappedFile {
 public:
  Win32MappedFile(UniqueHandle file, UniqueHandle mapping, UniqueView view, size_t size)
      : file_(std::move(file)), mapping_(std::move(mapping)), view_(std::move(view)), size_(size) {}

  std::span<const uint8_t> Bytes() const override {
    return {static_cast<const uint8_t*>(view_.get()), size_};
  }

 private:
  // Members go in reverse order: the view is unmapped first, then the mapping is closed, then the
  // file.
  UniqueHandle file_;
  UniqueHandle mapping_;
  UniqueView view_;
  size_t size_;
};

class Win32OutputFile : public OutputFile {
 public:
  explicit Win32OutputFile(UniqueHandle file) : file_(std::move(file)) {}
  ~Win32OutputFile() override { Close(); }

  // Writes in pieces of at most 1 GiB, as WriteFile counts in a DWORD: 2.5 GiB goes out as 1, 1
  // and 0.5. A failure sticks, so later calls write nothing and return false, as they do after
  // Close. An empty span only reports the state so far.
  bool Write(std::span<const uint8_t> bytes) override {
    while (file_ != nullptr && !failed_ && !bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes.data(), chunk, &written, nullptr) || written != chunk) {
        failed_ = true;
      }
      bytes = bytes.subspan(chunk);
    }
    return file_ != nullptr && !failed_;
  }

  bool Close() override {
    // release() empties file_ before the handle is closed, so a second Close, or the destructor
    // after one, closes nothing again and returns the same answer.
    if (file_ != nullptr && !CloseHandle(file_.release())) failed_ = true;
    return !failed_;
  }

 private:
  UniqueHandle file_;
  bool failed_ = false;
};

class Win32InputFile : public InputFile {
 public:
  explicit Win32InputFile(UniqueHandle file) : file_(std::move(file)) {}

  // May return less than the buffer holds, and at most 1 GiB a call. The end of the file and a
  // failed read both give 0.
  size_t Read(std::span<uint8_t> buffer) override {
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(buffer.size(), 1u << 30));
    DWORD read = 0;
    if (!ReadFile(file_.get(), buffer.data(), wanted, &read, nullptr)) return 0;
    return read;
  }

 private:
  UniqueHandle file_;
};

UniqueHandle OpenFile(const std::string& path, DWORD access, DWORD sharing, DWORD disposition) {
  const std::optional<std::wstring> wide = Widen(path);
  if (!wide || wide->empty()) return nullptr;
  return AdoptFileHandle(CreateFileW(wide->c_str(), access, sharing, nullptr, disposition,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Calls fill(buffer, capacity) until the text fits; fill returns the length written, or the
// capacity needed when the buffer was too small, as GetCurrentDirectoryW does.
template <typename Fill>
std::string ReadSystemText(Fill fill) {
  // Starts at 261 characters and at least doubles: 522, 1044 and so on, held to 32768 at the last.
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // Strictly less, because a text that fits leaves room for its terminator, which the length
    // does not count.
    if (length < buffer.size()) return Narrow({buffer.data(), length});
    if (buffer.size() >= kMaxPathCharacters) return {};
    // Doubling matters for a fill that reports only its capacity when cut; a larger reported need
    // is taken at once.
    buffer.resize(
        std::min<size_t>(std::max<size_t>(length, buffer.size() * 2), kMaxPathCharacters));
  }
}

}  // namespace

std::string Win32FileSystem::CurrentDirectory() {
  return ReadSystemText(
      [](wchar_t* buffer, DWORD capacity) { return GetCurrentDirectoryW(capacity, buffer); });
}

std::string Win32FileSystem::ExecutablePath() {
  // GetModuleFileNameW cuts the path to the buffer and returns its full size when it is short.
  return ReadSystemText([](wchar_t* buffer, DWORD capacity) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer, capacity);
    // A full buffer means a cut path, so the capacity is returned to ask for more. A path of 300
    // characters gives 261 at first, then 300 once the buffer holds 522.
    return length >= capacity ? capacity : length;
  });
}

std::string Win32FileSystem::Join(std::string_view directory, std::string_view name) const {
  std::string path(directory);
  path += '\\';
  path += name;
  return path;
}

// True for a folder as well; attributes that cannot be read count as absence.
bool Win32FileSystem::Exists(const std::string& path) {
  const std::optional<std::wstring> wide = Widen(path);
  return wide && !wide->empty() && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::Remove(const std::string& path) {
  const std::optional<std::wstring> wide = Widen(path);
  return wide && !wide->empty() && DeleteFileW(wide->c_str()) != 0;
}

// Gives bare names without the directory, in the order the system finds them, and does not enter
// subfolders. A directory that cannot be searched gives an empty list.
std::vector<std::string> Win32FileSystem::ListFiles(const std::string& directory) {
  std::vector<std::string> names;
  const std::optional<std::wstring> wide = Widen(directory);
  if (!wide || wide->empty()) return names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW((*wide + L"\\*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // A folder or a link is no file of ours.
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
      names.push_back(Narrow(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  // A search handle has its own closing call, so it is not held in a UniqueHandle, which would use
  // CloseHandle.
  FindClose(search);
  return names;
}

std::unique_ptr<MappedFile> Win32FileSystem::MapReadOnly(const std::string& path, MapError* error) {
  auto fail = [error](MapError reason) -> std::unique_ptr<MappedFile> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };
  // Sharing only reads keeps writers out while the handle is open, so the size taken next stays
  // true for the view.
  UniqueHandle file = OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (file == nullptr) return fail(MapError::kOpenFailed);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return fail(MapError::kMappingFailed);
  // An empty file cannot be mapped: Windows refuses, and so do we.
  UniqueHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (mapping == nullptr) return fail(MapError::kMappingFailed);
  // Matters in a 32-bit process, where a 5 GiB file has a size that size_t cannot hold.
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) return fail(MapError::kViewFailed);
  UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
  if (view == nullptr) return fail(MapError::kViewFailed);
  if (error != nullptr) *error = MapError::kNone;
  return std::make_unique<Win32MappedFile>(std::move(file), std::move(mapping), std::move(view),
                                           static_cast<size_t>(size.QuadPart));
}

std::unique_ptr<OutputFile> Win32FileSystem::CreateNew(const std::string& path) {
  // CREATE_NEW fails when the file is already there, so an existing file gives null and keeps its
  // content.
  UniqueHandle file = OpenFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
  if (file == nullptr) return nullptr;
  return std::make_unique<Win32OutputFile>(std::move(file));
}

std::unique_ptr<InputFile> Win32FileSystem::OpenForReading(const std::string& path) {
  UniqueHandle file = OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (file == nullptr) return nullptr;
  return std::make_unique<Win32InputFile>(std::move(file));
}

}  // namespace launcher::platform::win32_backend
