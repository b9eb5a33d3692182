#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace launcher::testing {

struct PeSection {
  uint32_t raw_pointer = 0;
  uint32_t raw_size = 0;
};

struct PeShape {
  uint16_t magic = 0x10B;
  uint16_t optional_header_size = 224;
  uint32_t nt_headers = 0x80;
  std::vector<PeSection> sections = {};
  std::optional<uint16_t> section_count = std::nullopt;  // when the header claims another count
  size_t file_size = 0;
};

// DOS header, NT headers and section table as a linker writes them; the section table sits
// where a PE32 reader (fixed 0xF8) or a PE32+ reader (optional header size) looks for it.
std::vector<uint8_t> PeImage(const PeShape& shape);

}  // namespace launcher::testing
