#include "package/package.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "package/memory_zip_io.h"

namespace launcher {
namespace {

constexpr size_t kLongestFindableName = 255;
constexpr uint64_t kEncryptedFlag = 1;
constexpr uint64_t kStoredMethod = 0;
// Deflate cannot expand its input more than this (a 258-byte match in two bits).
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr size_t kLargestRead = size_t{1} << 30;

struct CentralEntry {
  unz_file_info64 info{};
  std::string name;
};

// Whether the central directory's figures for an entry can be true of this archive, checked
// before anything is allocated or inflated from them.
bool SizesFitArchive(const unz_file_info64& info, uint64_t archive_size) {
  if ((info.flag & kEncryptedFlag) != 0) return false;
  if (info.compressed_size > archive_size || info.uncompressed_size > Package::kMaxEntrySize) {
    return false;
  }
  switch (info.compression_method) {
    case kStoredMethod:
      return info.compressed_size == info.uncompressed_size;
    case Z_DEFLATED:
      return info.uncompressed_size / kMaxDeflateRatio <= info.compressed_size;
    default:
      return false;
  }
}

// strcmp of the stored name with the requested one.
bool NameMatches(std::string_view stored, std::string_view requested) {
  return stored.substr(0, stored.find('\0')) == requested;
}

}  // namespace

struct Package::State {
  explicit State(std::span<const uint8_t> archive)
      : stream(archive), archive_size(archive.size()) {}
  ~State() {
    if (zip) unzClose(zip);
  }

  // Positions the archive on the entry; walks from the first one when it lies behind.
  bool GoToEntry(int32_t index);
  std::optional<CentralEntry> CurrentEntry();
  // The entry's central-directory record when the archive is positioned on it and its sizes
  // are sound.
  std::optional<unz_file_info64> SoundEntry(int32_t index);
  bool ReadOpenEntry(std::span<uint8_t> destination);

  MemoryZipStream stream;
  uint64_t archive_size;
  unzFile zip = nullptr;
  int32_t current = -1;
};

bool Package::State::GoToEntry(int32_t index) {
  if (index < 0) return false;
  if (current < 0 || index < current) {
    current = unzGoToFirstFile(zip) == UNZ_OK ? 0 : -1;
  }
  while (current >= 0 && current < index) {
    current = unzGoToNextFile(zip) == UNZ_OK ? current + 1 : -1;
  }
  return current == index;
}

std::optional<CentralEntry> Package::State::CurrentEntry() {
  CentralEntry entry;
  if (unzGetCurrentFileInfo64(zip, &entry.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return std::nullopt;
  }
  entry.name.resize(entry.info.size_filename);
  if (unzGetCurrentFileInfo64(zip, &entry.info, entry.name.data(), entry.name.size(), nullptr, 0,
                              nullptr, 0) != UNZ_OK) {
    return std::nullopt;
  }
  return entry;
}

std::optional<unz_file_info64> Package::State::SoundEntry(int32_t index) {
  if (!GoToEntry(index)) return std::nullopt;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      !SizesFitArchive(info, archive_size)) {
    return std::nullopt;
  }
  return info;
}

bool Package::State::ReadOpenEntry(std::span<uint8_t> destination) {
  while (!destination.empty()) {
    const size_t chunk = std::min(destination.size(), kLargestRead);
    const int read = unzReadCurrentFile(zip, destination.data(), static_cast<unsigned>(chunk));
    if (read <= 0) return false;
    destination = destination.subspan(static_cast<size_t>(read));
  }
  return true;
}

Package::Package(std::unique_ptr<State> state) : state_(std::move(state)) {}

Package::~Package() = default;

std::unique_ptr<Package> Package::Open(std::span<const uint8_t> archive) {
  auto state = std::make_unique<State>(archive);
  zlib_filefunc64_def functions = state->stream.FileFunctions();
  state->zip = unzOpen2_64("package", &functions);
  if (!state->zip) return nullptr;
  return std::unique_ptr<Package>(new Package(std::move(state)));
}

std::optional<EntryInfo> Package::FindEntry(std::string_view name) {
  if (name.size() > kLongestFindableName) return std::nullopt;
  for (int32_t index = 0; index < INT32_MAX && state_->GoToEntry(index); ++index) {
    const std::optional<CentralEntry> entry = state_->CurrentEntry();
    if (!entry) return std::nullopt;
    if (NameMatches(entry->name, name)) return EntryInfo{index, entry->info.uncompressed_size};
  }
  return std::nullopt;
}

bool Package::ExtractEntry(int32_t index, std::span<uint8_t> destination) {
  const std::optional<unz_file_info64> info = state_->SoundEntry(index);
  if (!info || info->uncompressed_size != destination.size()) return false;
  if (unzOpenCurrentFile(state_->zip) != UNZ_OK) return false;
  const bool read_whole = state_->ReadOpenEntry(destination);
  // Closing checks the CRC of everything inflated.
  const bool closed = unzCloseCurrentFile(state_->zip) == UNZ_OK;
  return read_whole && closed;
}

std::optional<std::vector<uint8_t>> Package::ReadEntry(std::string_view name) {
  const std::optional<EntryInfo> entry = FindEntry(name);
  if (!entry) return std::nullopt;
  return ReadEntryAt(entry->index);
}

std::optional<std::vector<uint8_t>> Package::ReadEntryAt(int32_t index) {
  const std::optional<unz_file_info64> info = state_->SoundEntry(index);
  if (!info) return std::nullopt;
  std::vector<uint8_t> bytes(info->uncompressed_size);
  if (!ExtractEntry(index, bytes)) return std::nullopt;
  return bytes;
}

std::vector<std::string> Package::EntryNames() {
  std::vector<std::string> names;
  for (int32_t index = 0; index < INT32_MAX && state_->GoToEntry(index); ++index) {
    std::optional<CentralEntry> entry = state_->CurrentEntry();
    if (!entry) break;
    names.push_back(std::move(entry->name));
  }
  return names;
}

}  // namespace launcher
