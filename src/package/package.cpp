#include "package/package.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "package/memory_zip_io.h"

namespace launcher {
namespace {

constexpr uint64_t kEncryptedFlag = 1;
constexpr uint64_t kStoredMethod = 0;
// Deflate cannot expand its input more than this (a 258-byte match in two bits).
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr size_t kLargestRead = size_t{1} << 30;

// One entry of the central directory as the index keeps it.
struct IndexedEntry {
  unz_file_info64 info{};
  unz64_file_pos position{};
  std::string name;  // as stored, up to its first zero byte: names compare as C strings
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

}  // namespace

struct Package::State {
  explicit State(std::span<const uint8_t> archive)
      : stream(archive), archive_size(archive.size()) {}
  ~State() {
    if (zip) unzClose(zip);
  }

  // Reads the central directory once, in stored order, up to its end or the first record that
  // cannot be read; every later look-up and positioning uses this index.
  void IndexEntries();
  std::optional<IndexedEntry> CurrentEntry();
  // The entry's central-directory record with the archive positioned on it, when its sizes
  // are sound.
  std::optional<unz_file_info64> SoundEntry(int32_t index);
  bool ReadOpenEntry(std::span<uint8_t> destination);

  MemoryZipStream stream;
  uint64_t archive_size;
  unzFile zip = nullptr;
  std::vector<IndexedEntry> entries;
  // The first entry of each name; names of any length are indexed, those too long for the
  // client are simply never asked for.
  std::map<std::string, int32_t, std::less<>> first_by_name;
};

void Package::State::IndexEntries() {
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK && entries.size() < INT32_MAX;
       status = unzGoToNextFile(zip)) {
    std::optional<IndexedEntry> entry = CurrentEntry();
    if (!entry || unzGetFilePos64(zip, &entry->position) != UNZ_OK) return;
    first_by_name.emplace(entry->name.substr(0, entry->name.find('\0')),
                          static_cast<int32_t>(entries.size()));
    entries.push_back(std::move(*entry));
  }
}

std::optional<IndexedEntry> Package::State::CurrentEntry() {
  IndexedEntry entry;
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
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return std::nullopt;
  const IndexedEntry& entry = entries[static_cast<size_t>(index)];
  if (unzGoToFilePos64(zip, &entry.position) != UNZ_OK ||
      !SizesFitArchive(entry.info, archive_size)) {
    return std::nullopt;
  }
  return entry.info;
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
  state->IndexEntries();
  return std::unique_ptr<Package>(new Package(std::move(state)));
}

std::optional<EntryInfo> Package::FindEntry(std::string_view name) {
  if (name.size() > kLongestFindableName) return std::nullopt;
  const auto found = state_->first_by_name.find(name);
  if (found == state_->first_by_name.end()) return std::nullopt;
  const IndexedEntry& entry = state_->entries[static_cast<size_t>(found->second)];
  return EntryInfo{found->second, entry.info.uncompressed_size};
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

std::vector<std::string> Package::EntryNames() const {
  std::vector<std::string> names;
  names.reserve(state_->entries.size());
  for (const IndexedEntry& entry : state_->entries) names.push_back(entry.name);
  return names;
}

}  // namespace launcher
