#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

struct EntryInfo {
  int32_t index = -1;  // position in central-directory order
  uint64_t size = 0;   // uncompressed size in bytes
};

// A ZIP archive read in place from memory that outlives it (the executable's mapping).
// Entries whose sizes or offsets do not fit the archive fail cleanly; nothing is allocated
// from a size the archive claims before that size has been checked against the archive.
class Package {
 public:
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Nothing when the bytes cannot be opened as a ZIP archive.
  static std::unique_ptr<Package> Open(std::span<const uint8_t> archive);

  // No entry larger than this is read: a skin holds configuration text and pictures.
  static constexpr uint64_t kMaxEntrySize = uint64_t{256} << 20;

  // Longest name a look-up finds; the client's name buffer holds 256 bytes.
  static constexpr size_t kLongestFindableName = 255;

  // The first entry in central-directory order whose stored name equals `name` byte for byte
  // (as C strings); a name longer than kLongestFindableName is never found. The central
  // directory is indexed once when the package opens, so a look-up costs no walk.
  std::optional<EntryInfo> FindEntry(std::string_view name);
  // Fills `destination`, which must be exactly the entry's size, with the entry's uncompressed
  // bytes; false when the entry cannot be read whole (damaged, truncated, CRC mismatch, sizes
  // that do not fit the archive) or the size differs. Every call reads the entry from its start.
  bool ExtractEntry(int32_t index, std::span<uint8_t> destination);
  // FindEntry followed by ReadEntryAt.
  std::optional<std::vector<uint8_t>> ReadEntry(std::string_view name);
  // The whole entry at a central-directory position, in a buffer of exactly its size.
  std::optional<std::vector<uint8_t>> ReadEntryAt(int32_t index);

  // Every entry's stored name in central-directory order (for the publisher's tool).
  std::vector<std::string> EntryNames() const;

 private:
  struct State;
  explicit Package(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace launcher
