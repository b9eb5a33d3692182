/*
 * Lays out just enough of a PE file for header parsing: signatures, sizes, the section count and
 * each section's raw range, with all other bytes zero.
 */
#include "support/executable_fixture.h"

#include "support/archive_fixture.h"

namespace launcher::testing {

std::vector<uint8_t> PeImage(const PeShape& shape) {
  std::vector<uint8_t> bytes(shape.file_size, 0);
  // Headers that the shape puts outside the file are left out.
  const auto put = [&bytes](size_t offset, size_t width, uint64_t value) {
    // A field is written whole or not at all, so a small file_size yields a truncated image
    // instead of an out-of-range write.
    if (offset + width <= bytes.size()) PutLe(bytes, offset, width, value);
  };
  put(0, 2, 0x5A4D);  // "MZ"
  put(0x3C, 4, shape.nt_headers);
  const size_t nt = shape.nt_headers;
  put(nt, 4, 0x00004550);  // "PE\0\0"
  put(nt + 4, 2, shape.magic == 0x20B ? 0x8664 : 0x14C);
  put(nt + 6, 2, shape.section_count.value_or(shape.sections.size()));
  put(nt + 20, 2, shape.optional_header_size);
  put(nt + 24, 2, shape.magic);
  // With nt at 0x80, a PE32 table starts at 0x178 whatever optional_header_size says; a PE32+
  // table moves with that size.
  const size_t table = shape.magic == 0x20B ? nt + 24 + shape.optional_header_size : nt + 0xF8;
  for (size_t i = 0; i < shape.sections.size(); ++i) {
    const size_t entry = table + i * 40;
    put(entry + 16, 4, shape.sections[i].raw_size);
    put(entry + 20, 4, shape.sections[i].raw_pointer);
  }
  return bytes;
}

}  // namespace launcher::testing
