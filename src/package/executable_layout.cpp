/*
 * Finds where an executable's own bytes end, so that what was appended can be cut out.
 * FindExecutableLayout chooses the ELF or the PE path by the first four bytes, and both read
 * header fields through FieldReader, which yields nothing outside the file. The PE path takes the
 * end from the last section entry, the ELF path from the furthest extent it meets among header,
 * tables and contents. AppendedBytes then slices the input from archive_start, stopping at a
 * certificate table if one was found.
 */
#include "package/executable_layout.h"

#include <algorithm>

namespace launcher {
namespace {

// Offsets come from the file and may be close to 2^64; a wrapped sum would look like a small
// offset and pass the size checks.
std::optional<uint64_t> CheckedAdd(uint64_t a, uint64_t b) {
  uint64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

std::optional<uint64_t> CheckedMultiply(uint64_t a, uint64_t b) {
  uint64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// Reads unsigned integers of 1 to 8 bytes; nothing when the bytes lie outside the file.
class FieldReader {
 public:
  FieldReader(std::span<const uint8_t> bytes, bool big_endian)
      : bytes_(bytes), big_endian_(big_endian) {}

  std::optional<uint64_t> Read(uint64_t offset, unsigned width) const {
    // The end is checked before a byte is touched: in a file of 100 bytes, offset 97 with width 4
    // ends at 101 and yields nothing.
    const std::optional<uint64_t> end = CheckedAdd(offset, width);
    if (!end || *end > bytes_.size()) return std::nullopt;
    uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
      // Bytes are taken from the most significant down. Little-endian 34 12 is read as byte 1,
      // then byte 0, giving 0x1234.
      const unsigned byte_index = big_endian_ ? i : width - 1 - i;
      value = (value << 8) | bytes_[offset + byte_index];
    }
    return value;
  }

  uint64_t size() const { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  bool big_endian_;
};

// PE: the archive follows the raw data of the last entry of the section table.
constexpr uint64_t kNtHeadersPointer = 0x3C;
// These offsets count from the PE signature: 4 signature bytes, the 20-byte file header, then the
// optional header at 24.
constexpr uint64_t kNumberOfSections = 6;
constexpr uint64_t kSizeOfOptionalHeader = 20;
constexpr uint64_t kOptionalHeader = 24;
// 24 + 224, the usual size of a PE32 optional header; for PE32+ the size field is read instead.
constexpr uint64_t kPe32SectionTable = 0xF8;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint64_t kSectionEntrySize = 40;
constexpr uint64_t kSizeOfRawData = 16;
constexpr uint64_t kPointerToRawData = 20;
// The data directories: their count and the security directory (index 4) from the start of
// the optional header, for PE32 and PE32+; its address is a file offset.
constexpr uint64_t kPe32DirectoryCount = 92;
constexpr uint64_t kPe32PlusDirectoryCount = 108;
constexpr uint64_t kSecurityDirectory = 4;
constexpr uint64_t kDirectoryEntrySize = 8;

// The certificate table when the security directory names one that lies behind the
// executable and inside the file.
void FindCertificateTable(const FieldReader& file, uint64_t optional_header, bool pe32_plus,
                          ExecutableLayout& layout) {
  const uint64_t count_field =
      optional_header + (pe32_plus ? kPe32PlusDirectoryCount : kPe32DirectoryCount);
  const auto count = file.Read(count_field, 4);
  // A count of 4 covers only the entries 0 to 3, so at least 5 are needed.
  if (!count || *count <= kSecurityDirectory) return;
  // The entries start behind the 4-byte count: in PE32 the security entry is at 92 + 4 + 4 * 8 =
  // 128 in the optional header.
  const uint64_t entry = count_field + 4 + kSecurityDirectory * kDirectoryEntrySize;
  const auto offset = file.Read(entry, 4);
  const auto size = file.Read(entry + 4, 4);
  // AppendedBytes subtracts archive_start from this offset, so an earlier table is refused, and
  // archive_start must be set before this call. On any refusal both certificate fields stay 0.
  if (!offset || !size || *size == 0 || *offset < layout.archive_start) return;
  const std::optional<uint64_t> end = CheckedAdd(*offset, *size);
  if (!end || *end > file.size()) return;
  layout.certificate_table = *offset;
  layout.certificate_table_size = *size;
}

std::optional<ExecutableLayout> FindPeLayout(const FieldReader& file) {
  const auto nt = file.Read(kNtHeadersPointer, 4);
  if (!nt) return std::nullopt;
  // The value in nt has at most 32 bits, so the 64-bit sums in this function cannot wrap.
  const auto sections = file.Read(*nt + kNumberOfSections, 2);
  const auto magic = file.Read(*nt + kOptionalHeader, 2);
  if (!sections || *sections == 0 || !magic) return std::nullopt;

  ExecutableLayout layout;
  uint64_t table = *nt + kPe32SectionTable;
  if (*magic == kPe32PlusMagic) {
    const auto optional_header_size = file.Read(*nt + kSizeOfOptionalHeader, 2);
    if (!optional_header_size) return std::nullopt;
    layout.format = ExecutableFormat::kPe32Plus;
    table = *nt + kOptionalHeader + *optional_header_size;
  }
  // The table entries are 40 bytes each, so with 3 sections the last one is at table + 80. The
  // check for 0 sections above keeps the subtraction from wrapping.
  const uint64_t last_entry = table + (*sections - 1) * kSectionEntrySize;
  const auto raw_pointer = file.Read(last_entry + kPointerToRawData, 4);
  const auto raw_size = file.Read(last_entry + kSizeOfRawData, 4);
  if (!raw_pointer || !raw_size) return std::nullopt;
  layout.archive_start = *raw_pointer + *raw_size;
  if (layout.archive_start > file.size()) return std::nullopt;
  FindCertificateTable(file, *nt + kOptionalHeader, layout.format == ExecutableFormat::kPe32Plus,
                       layout);
  return layout;
}

// ELF: the executable ends where the last of its headers, tables and file-backed contents
// ends; a packer appends behind that.
struct ElfShape {
  // Bytes in an offset or size field that differs between the classes: 4 in ELF32, 8 in ELF64.
  unsigned word;
  uint64_t program_table_offset;  // e_phoff; e_shoff follows it
  uint64_t header_size;           // e_ehsize; the entry sizes and counts follow it
  // Entries smaller than this could not hold the fields read from them.
  uint64_t program_entry_min;
  uint64_t program_offset;  // p_offset; p_filesz at program_size
  uint64_t program_size;
  uint64_t section_entry_min;
  uint64_t section_offset;  // sh_offset; sh_size follows it
  // sh_info, which in the first section header can carry the program header count.
  uint64_t section_info;
};

// e_shoff is found at program_table_offset + word, so at 0x20 in ELF32 and 0x28 in ELF64.
constexpr ElfShape kElf32{4, 0x1C, 0x28, 32, 4, 16, 40, 16, 28};
constexpr ElfShape kElf64{8, 0x20, 0x34, 56, 8, 32, 64, 24, 44};
constexpr uint64_t kSectionType = 4;
constexpr uint64_t kNoBitsSection = 8;
constexpr uint64_t kExtendedProgramCount = 0xFFFF;

struct ElfTable {
  uint64_t offset = 0;
  uint64_t entry_size = 0;
  uint64_t count = 0;
};

// Tracks the furthest end seen; any extent outside the file spoils the result.
class ExtentTracker {
 public:
  explicit ExtentTracker(uint64_t file_size) : file_size_(file_size) {}

  void Add(std::optional<uint64_t> offset, std::optional<uint64_t> size) {
    // A field that could not be read arrives here as an empty optional and counts as an extent
    // outside the file.
    const std::optional<uint64_t> end =
        offset && size ? CheckedAdd(*offset, *size) : std::optional<uint64_t>();
    if (!end || *end > file_size_) {
      // Nothing sets this back to true, so a caller can add several extents and check once.
      valid_ = false;
      return;
    }
    end_ = std::max(end_, *end);
  }

  void AddTable(const ElfTable& table, uint64_t entry_min) {
    // An absent table may have offset and entry size 0, which must not count as an error.
    if (table.count == 0) return;
    if (table.entry_size < entry_min) {
      valid_ = false;
      return;
    }
    // 9 entries of 56 bytes at offset 64 end at 64 + 504 = 568.
    Add(table.offset, CheckedMultiply(table.count, table.entry_size));
  }

  bool valid() const { return valid_; }
  uint64_t end() const { return end_; }

 private:
  uint64_t file_size_;
  uint64_t end_ = 0;
  bool valid_ = true;
};

std::optional<ElfTable> ReadElfTable(const FieldReader& file, uint64_t offset_field,
                                     uint64_t size_field, unsigned word) {
  const auto offset = file.Read(offset_field, word);
  // The entry size and the count are neighbouring 2-byte fields in the header, for programs and
  // sections alike.
  const auto entry_size = file.Read(size_field, 2);
  const auto count = file.Read(size_field + 2, 2);
  if (!offset || !entry_size || !count) return std::nullopt;
  return ElfTable{*offset, *entry_size, *count};
}

// Counts too large for the header live in the first section header.
bool ApplyExtendedCounts(const FieldReader& file, const ElfShape& shape, ElfTable& programs,
                         ElfTable& sections) {
  // A count of 0 with a table offset means that sh_size of the first section header holds the
  // count; without an offset there are simply no sections.
  const bool extended_sections = sections.count == 0 && sections.offset != 0;
  const bool extended_programs = programs.count == kExtendedProgramCount;
  if (!extended_sections && !extended_programs) return true;
  if (sections.offset == 0 || sections.entry_size < shape.section_entry_min) return false;
  if (extended_sections) {
    const auto count = file.Read(sections.offset + shape.section_offset + shape.word, shape.word);
    if (!count) return false;
    sections.count = *count;
  }
  if (extended_programs) {
    // This field is 4 bytes wide in both classes, unlike the section count above.
    const auto count = file.Read(sections.offset + shape.section_info, 4);
    if (!count) return false;
    programs.count = *count;
  }
  return true;
}

std::optional<ExecutableLayout> FindElfLayout(std::span<const uint8_t> bytes) {
  constexpr uint64_t kClass = 4, kData = 5;
  constexpr uint8_t kClass32 = 1, kClass64 = 2, kLittleEndian = 1, kBigEndian = 2;
  // Byte 5 is read below, while the magic check has only proved that 4 bytes exist.
  if (bytes.size() <= kData) return std::nullopt;
  const uint8_t elf_class = bytes[kClass];
  const uint8_t data = bytes[kData];
  if ((elf_class != kClass32 && elf_class != kClass64) ||
      (data != kLittleEndian && data != kBigEndian)) {
    return std::nullopt;
  }
  const ElfShape& shape = elf_class == kClass64 ? kElf64 : kElf32;
  const FieldReader file(bytes, data == kBigEndian);

  const auto header_size = file.Read(shape.header_size, 2);
  // In ELF64 e_ehsize is at 0x34, which puts the program entry size at 0x36 and the section entry
  // size at 0x3A.
  auto programs = ReadElfTable(file, shape.program_table_offset, shape.header_size + 2, shape.word);
  auto sections = ReadElfTable(file, shape.program_table_offset + shape.word, shape.header_size + 6,
                               shape.word);
  if (!header_size || !programs || !sections ||
      !ApplyExtendedCounts(file, shape, *programs, *sections)) {
    return std::nullopt;
  }

  ExtentTracker extent(file.size());
  extent.Add(0, *header_size);
  extent.AddTable(*programs, shape.program_entry_min);
  extent.AddTable(*sections, shape.section_entry_min);
  // The tables lie inside the file now, so walking them is bounded by its size.
  for (uint64_t i = 0; extent.valid() && i < programs->count; ++i) {
    const uint64_t entry = programs->offset + i * programs->entry_size;
    extent.Add(file.Read(entry + shape.program_offset, shape.word),
               file.Read(entry + shape.program_size, shape.word));
  }
  for (uint64_t i = 0; extent.valid() && i < sections->count; ++i) {
    const uint64_t entry = sections->offset + i * sections->entry_size;
    // A section such as .bss has a size but no bytes in the file; counting it could push the end
    // past the file and spoil the result.
    if (file.Read(entry + kSectionType, 4) == kNoBitsSection) continue;
    extent.Add(file.Read(entry + shape.section_offset, shape.word),
               file.Read(entry + shape.section_offset + shape.word, shape.word));
  }
  if (!extent.valid()) return std::nullopt;
  // The certificate fields keep their 0, so for ELF AppendedBytes runs to the end of the file.
  return ExecutableLayout{
      elf_class == kClass64 ? ExecutableFormat::kElf64 : ExecutableFormat::kElf32, extent.end()};
}

bool HasElfMagic(std::span<const uint8_t> bytes) {
  constexpr uint8_t kMagic[] = {0x7F, 'E', 'L', 'F'};
  return bytes.size() >= sizeof(kMagic) &&
         std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin());
}

}  // namespace

std::optional<ExecutableLayout> FindExecutableLayout(std::span<const uint8_t> executable) {
  if (HasElfMagic(executable)) return FindElfLayout(executable);
  // The Windows client reads its headers without checking any signature.
  return FindPeLayout(FieldReader(executable, false));
}

// The result is a view into the caller's bytes and must not outlive them.
std::span<const uint8_t> AppendedBytes(std::span<const uint8_t> executable) {
  const std::optional<ExecutableLayout> layout = FindExecutableLayout(executable);
  if (!layout) return {};
  if (layout->certificate_table != 0) {
    // With archive_start 1000 and the certificate table at 5000, this gives the 4000 bytes from
    // 1000 on.
    return executable.subspan(layout->archive_start,
                              layout->certificate_table - layout->archive_start);
  }
  return executable.subspan(layout->archive_start);
}

std::string_view FormatName(ExecutableFormat format) {
  switch (format) {
    case ExecutableFormat::kPe32:
      return "PE32";
    case ExecutableFormat::kPe32Plus:
      return "PE32+";
    case ExecutableFormat::kElf32:
      return "ELF32";
    case ExecutableFormat::kElf64:
      return "ELF64";
  }
  // Reached only by a value outside the enumeration, as the switch covers its four formats.
  return "unknown";
}

}  // namespace launcher
