#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace launcher {

enum class ZipMethod { kStored, kDeflated };

// Builds a ZIP archive in memory (the publisher's tool and test fixtures).
class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Appends an entry under `name` exactly as given; false when it could not be written, and
  // the archive is then spoiled.
  bool Add(std::string_view name, std::span<const uint8_t> contents,
           ZipMethod method = ZipMethod::kDeflated);
  // The finished archive; nothing when any entry failed. Ends the writer.
  std::optional<std::vector<uint8_t>> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace launcher
