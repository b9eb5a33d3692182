/*
 * Checks where an executable ends inside a file, and so where an appended package begins, for PE
 * and ELF. The parameterised tests turn a small shape into a file image, pass it to
 * FindExecutableLayout and compare the format and archive start, or expect no layout at all. PE
 * images come from a shared fixture, while ElfWriter below lays out ELF headers by hand in either
 * word size and byte order. Separate tests cover AppendedBytes, which must also leave out a
 * certificate table behind the package.
 */
#include "package/executable_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/archive_fixture.h"
#include "support/executable_fixture.h"

namespace launcher {
namespace {

using testing::PeImage;
using testing::PeShape;
using testing::PutLe;

// --- PE -------------------------------------------------------------------------------------

struct PeCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  std::string name;
  PeShape shape;
  // Empty when the image must be refused.
  std::optional<ExecutableLayout> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of a dump of the struct's bytes.
void PrintTo(const PeCase& test, std::ostream* out) { *out << test.name; }

class PeLayoutTest : public ::testing::TestWithParam<PeCase> {};

TEST_P(PeLayoutTest, FindsTheEndOfTheLastSectionTableEntry) {
  const PeCase& test = GetParam();
  const std::optional<ExecutableLayout> layout = FindExecutableLayout(PeImage(test.shape));
  // Stops the test when only one side has a layout. After the early return below, both optionals
  // therefore hold a value and can be dereferenced.
  ASSERT_EQ(layout.has_value(), test.expected.has_value());
  if (!layout) return;
  EXPECT_EQ(layout->format, test.expected->format);
  EXPECT_EQ(layout->archive_start, test.expected->archive_start);
}

constexpr auto kPe32 = ExecutableFormat::kPe32;
constexpr auto kPe32Plus = ExecutableFormat::kPe32Plus;

// A section is given as file offset and size, so {0x400, 0x200} ends at 0x600. The last table
// entry decides, not the greatest end: {0x400, 0x800} followed by {0x300, 0x100} gives 0x400,
// though the first section runs to 0xC00. An end equal to the file size is accepted, while a file
// of 0x5FF bytes is one short and has no layout. The 2000 claimed section headers of 40 bytes each
// would need 80000 bytes in a file of 0x300.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PeLayoutTest,
    ::testing::Values(
        PeCase{"NothingAppended",
               {.sections = {{0x400, 0x200}}, .file_size = 0x600},
               ExecutableLayout{kPe32, 0x600}},
        PeCase{"PackageBehindTheLastSection",
               {.sections = {{0x400, 0x200}}, .file_size = 0x700},
               ExecutableLayout{kPe32, 0x600}},
        PeCase{"LastTableEntryEvenWhenAnotherSectionEndsLater",
               {.sections = {{0x400, 0x800}, {0x300, 0x100}}, .file_size = 0xC00},
               ExecutableLayout{kPe32, 0x400}},
        PeCase{"Pe32IgnoresTheOptionalHeaderSize",
               {.optional_header_size = 0x100, .sections = {{0x400, 0x200}}, .file_size = 0x700},
               ExecutableLayout{kPe32, 0x600}},
        PeCase{"Pe32PlusStandardOptionalHeader",
               {.magic = 0x20B,
                .optional_header_size = 240,
                .sections = {{0x400, 0x200}, {0x600, 0x80}},
                .file_size = 0x700},
               ExecutableLayout{kPe32Plus, 0x680}},
        PeCase{"Pe32PlusLargerOptionalHeader",
               {.magic = 0x20B,
                .optional_header_size = 0x130,
                .sections = {{0x400, 0x200}},
                .file_size = 0x700},
               ExecutableLayout{kPe32Plus, 0x600}},
        PeCase{"NoSections", {.sections = {}, .file_size = 0x400}, std::nullopt},
        PeCase{"LastSectionEndsBeyondTheFile",
               {.sections = {{0x400, 0x200}}, .file_size = 0x5FF},
               std::nullopt},
        PeCase{"RawEndOverflows32Bits",
               {.sections = {{0xFFFFFFFF, 0xFFFFFFFF}}, .file_size = 0x400},
               std::nullopt},
        PeCase{"SectionTableBeyondTheFile",
               {.sections = {{0x200, 0x100}}, .section_count = 2000, .file_size = 0x300},
               std::nullopt},
        PeCase{"NtHeadersBeyondTheFile",
               {.nt_headers = 0xFFFFFFF0, .sections = {}, .file_size = 0x400},
               std::nullopt}),
    [](const ::testing::TestParamInfo<PeCase>& param_info) { return param_info.param.name; });

// Each input stops before its headers are complete. The 0x3F zero bytes are one short of the
// 0x40-byte DOS header, and the last input ends after the ELF class and byte order.
TEST(ExecutableLayoutTest, TooShortOrEmptyFilesHaveNoLayout) {
  // The ELF literals are split after \x7F because E is a hex digit and would otherwise be read as
  // part of the escape.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, testing::TextBytes("MZ"), std::vector<uint8_t>(0x3F, 0),
        testing::TextBytes("\x7F"
                           "ELF"),
        testing::TextBytes("\x7F"
                           "ELF\x02\x01")}) {
    EXPECT_FALSE(FindExecutableLayout(bytes).has_value()) << bytes.size() << " bytes";
    // With no layout there is no known end of the executable, so nothing counts as appended,
    // rather than the whole file.
    EXPECT_TRUE(AppendedBytes(bytes).empty());
  }
}

TEST(ExecutableLayoutTest, AppendedBytesAreThoseBehindTheExecutable) {
  // The only section ends at 0x600, exactly the file size, so the first check sees an executable
  // with nothing behind it.
  std::vector<uint8_t> image = PeImage({.sections = {{0x400, 0x200}}, .file_size = 0x600});
  EXPECT_TRUE(AppendedBytes(image).empty());
  const std::vector<uint8_t> package = testing::TextBytes("PK package");
  image.insert(image.end(), package.begin(), package.end());
  // This is a view of bytes, not a copy, so image must not grow or go away while it is in use.
  const std::span<const uint8_t> appended = AppendedBytes(image);
  // std::span has no equality operator, so the bytes are copied into a vector to compare them.
  EXPECT_EQ(std::vector<uint8_t>(appended.begin(), appended.end()), package);
}

// A signing tool puts the certificate table behind the package and names it in the security
// data directory (file offset and size); the package ends where the table begins. An entry
// that points into the executable or past the end names no table.
TEST(ExecutableLayoutTest, AppendedBytesStopAtTheCertificateTable) {
  struct CertificateCase {
    const char* name;
    bool pe32_plus;
    // Added to 0x600, the executable's end, in 32-bit arithmetic. 10 gives 0x60A, just behind the
    // ten-byte package. 0xFFFFFF00 wraps round to 0x500, which lies inside the executable.
    uint32_t offset_from_package;  // where the entry says the table begins
    // The table text has 11 bytes and the file ends at 0x615. From 0x60A a size of 11 ends exactly
    // there, 12 runs one byte past it, and 0 names no table.
    uint32_t size;
    bool found;
  };
  const CertificateCase cases[] = {
      {"PE32", false, 10, 11, true},
      {"PE32+", true, 10, 11, true},
      {"inside the executable", false, 0xFFFFFF00, 11, false},
      {"past the end", false, 10, 12, false},
      {"empty", false, 10, 0, false},
  };
  for (const CertificateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t nt = 0x80;
    std::vector<uint8_t> image =
        PeImage({.magic = static_cast<uint16_t>(c.pe32_plus ? 0x20B : 0x10B),
                 .optional_header_size = static_cast<uint16_t>(c.pe32_plus ? 240 : 224),
                 .nt_headers = nt,
                 .sections = {{0x400, 0x200}},
                 .file_size = 0x600});
    const std::vector<uint8_t> package = testing::TextBytes("PK package");
    const std::vector<uint8_t> table = testing::TextBytes("certificate");
    image.insert(image.end(), package.begin(), package.end());
    image.insert(image.end(), table.begin(), table.end());
    // Skips the 4-byte signature and the 20-byte file header, then goes to the directory count
    // within the optional header. That is 0xF4 for PE32 and 0x104 for PE32+.
    const size_t directories = nt + 24 + (c.pe32_plus ? 108 : 92);
    // Claims the usual 16 directories; the security entry exists only if the count goes past its
    // index, 4.
    PutLe(image, directories, 4, 16);
    // The entries start behind the 4-byte count and take 8 bytes each, so index 4 is 32 bytes in.
    // Unlike the other directories, this one holds a file offset and not a virtual address.
    PutLe(image, directories + 4 + 4 * 8, 4, 0x600 + c.offset_from_package);
    PutLe(image, directories + 4 + 4 * 8 + 4, 4, c.size);

    const std::optional<ExecutableLayout> layout = FindExecutableLayout(image);
    ASSERT_TRUE(layout.has_value());
    // Zero stands for no table, which is also the answer for an entry that is ignored.
    EXPECT_EQ(layout->certificate_table, c.found ? 0x600u + 10 : 0u);
    const std::span<const uint8_t> appended = AppendedBytes(image);
    std::vector<uint8_t> expected = package;
    // When the entry is ignored, the certificate text is just more appended data and stays behind
    // the package.
    if (!c.found) expected.insert(expected.end(), table.begin(), table.end());
    EXPECT_EQ(std::vector<uint8_t>(appended.begin(), appended.end()), expected);
  }
}

// --- ELF ------------------------------------------------------------------------------------

constexpr uint32_t kProgBits = 1;
// The offset and size of such a section describe memory, not file contents. The one in kSections
// would end at 0x10380, far beyond the 0x600-byte files, so counting it would refuse valid images.
constexpr uint32_t kNoBits = 8;

struct ElfSegment {
  uint64_t offset = 0;
  uint64_t size = 0;
};

struct ElfSection {
  uint32_t type = kProgBits;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Describes the file to write, including headers that contradict it. The two optional fields
// replace what the header would say, and tables may lie outside file_size. The file must have room
// for at least the seven identification bytes, which are copied in directly.
struct ElfShape {
  bool is64 = true;
  bool big_endian = false;
  std::vector<ElfSegment> segments = {};
  // File offset of the section headers; zero means there are none.
  uint64_t section_table = 0;
  std::vector<ElfSection> sections = {};
  std::optional<uint16_t> section_entry_size = std::nullopt;  // when the header claims another size
  std::optional<uint16_t> section_count = std::nullopt;  // when the header claims another count
  size_t file_size = 0;
};

class ElfWriter {
 public:
  // The buffer starts as zeros, so header fields that Write does not set read as zero.
  explicit ElfWriter(const ElfShape& shape) : shape_(shape), bytes_(shape.file_size, 0) {}

  // Fills in the identification, the file header, the program headers right behind it, and the
  // section headers at section_table. Only the fields that locate file contents are written, at
  // the offsets of the chosen word size.
  std::vector<uint8_t> Write() {
    const bool w = shape_.is64;
    const uint8_t ident[] = {
        0x7F, 'E', 'L', 'F', uint8_t(w ? 2 : 1), uint8_t(shape_.big_endian ? 2 : 1), 1};
    std::copy(std::begin(ident), std::end(ident), bytes_.begin());
    const uint64_t header_size = w ? 64 : 52;
    const uint64_t program_entry = w ? 56 : 32;
    // A claimed entry size is also the step between the entries written below. With 16, they
    // overlap.
    const uint64_t section_entry = shape_.section_entry_size.value_or(w ? 64 : 40);
    const size_t fields = w ? 0x20 : 0x1C;  // e_phoff, e_shoff, e_flags, e_ehsize ...
    Put(fields, Word(), shape_.segments.empty() ? 0 : header_size);
    Put(fields + Word(), Word(), shape_.section_table);
    // Steps over the two table offsets and the 4-byte flags, to 0x34 in a 64-bit header and 0x28
    // in a 32-bit one. Five 2-byte fields follow from there.
    const size_t sizes = fields + 2 * Word() + 4;
    Put(sizes, 2, header_size);
    Put(sizes + 2, 2, program_entry);
    Put(sizes + 4, 2, shape_.segments.size());
    Put(sizes + 6, 2, section_entry);
    // A claimed count changes only the header; the loop below still writes each section in the
    // shape.
    Put(sizes + 8, 2, shape_.section_count.value_or(shape_.sections.size()));
    for (size_t i = 0; i < shape_.segments.size(); ++i) {
      const size_t entry = header_size + i * program_entry;
      // Offset and file size sit at 8 and 32 in a 64-bit program header, and at 4 and 16 in a
      // 32-bit one.
      Put(entry + (w ? 8 : 4), Word(), shape_.segments[i].offset);
      Put(entry + (w ? 32 : 16), Word(), shape_.segments[i].size);
    }
    for (size_t i = 0; i < shape_.sections.size(); ++i) {
      const size_t entry = shape_.section_table + i * section_entry;
      Put(entry + 4, 4, shape_.sections[i].type);
      Put(entry + (w ? 24 : 16), Word(), shape_.sections[i].offset);
      Put(entry + (w ? 32 : 20), Word(), shape_.sections[i].size);
    }
    return bytes_;
  }

 private:
  // Width in bytes of the offset and size fields, which follow the word size.
  size_t Word() const { return shape_.is64 ? 8 : 4; }
  // Writes the low width bytes of value in the shape's byte order. For 0x0400 in two bytes, little
  // endian stores 00 04 and big endian 04 00.
  void Put(size_t offset, size_t width, uint64_t value) {
    // A field that does not fit is left out whole, not cut short. With the table at 0x5F0 in a
    // 0x600-byte file, the first entry's type is written but its offset, at 0x608, is not.
    if (offset + width > bytes_.size()) return;  // a table that the shape puts outside the file
    for (size_t i = 0; i < width; ++i) {
      const size_t at = shape_.big_endian ? offset + width - 1 - i : offset + i;
      bytes_[at] = static_cast<uint8_t>(value >> (8 * i));
    }
  }

  // Held by reference, so the shape must outlive the writer. The test parameter used below does.
  const ElfShape& shape_;
  std::vector<uint8_t> bytes_;
};

struct ElfCase {
  std::string name;
  ElfShape shape;
  std::optional<ExecutableLayout> expected;
};

void PrintTo(const ElfCase& test, std::ostream* out) { *out << test.name; }

class ElfLayoutTest : public ::testing::TestWithParam<ElfCase> {};

// The expected end is the greatest of the section table's end, the segment ends and the ends of
// sections that occupy file space.
TEST_P(ElfLayoutTest, FindsTheEndAsTheLinkerWroteIt) {
  const ElfCase& test = GetParam();
  const std::optional<ExecutableLayout> layout =
      FindExecutableLayout(ElfWriter(test.shape).Write());
  ASSERT_EQ(layout.has_value(), test.expected.has_value());
  if (!layout) return;
  EXPECT_EQ(layout->format, test.expected->format);
  EXPECT_EQ(layout->archive_start, test.expected->archive_start);
}

constexpr auto kElf32 = ExecutableFormat::kElf32;
constexpr auto kElf64 = ExecutableFormat::kElf64;
// Code, then data, then a .bss that takes no room in the file.
const std::vector<ElfSection> kSections = {
    {0, 0, 0}, {kProgBits, 0x100, 0x200}, {kProgBits, 0x300, 0x80}, {kNoBits, 0x380, 0x10000}};

// Four 64-bit section headers at 0x400 take 0x100 bytes and end at 0x500; the 40-byte headers of
// ELF32 end at 0x4A0. A segment reaching 0x700, or a section reaching 0x490 behind a table that
// ends at 0x280, wins over the table. In SegmentEndOverflows the 64-bit sum wraps to 0xEF, which
// would look like a valid end inside the file, so the overflow itself must be caught. With a
// header count of 0, the real count of 4 comes from the first section's size.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ElfLayoutTest,
    ::testing::Values(ElfCase{"SectionTableLast",
                              {.segments = {{0, 0x300}, {0x300, 0x80}},
                               .section_table = 0x400,
                               .sections = kSections,
                               .file_size = 0x600},
                              ExecutableLayout{kElf64, 0x500}},
                      ElfCase{"SegmentEndsAfterTheSectionTable",
                              {.segments = {{0, 0x700}},
                               .section_table = 0x400,
                               .sections = kSections,
                               .file_size = 0x800},
                              ExecutableLayout{kElf64, 0x700}},
                      ElfCase{"SectionEndsAfterTheSectionTable",
                              {.segments = {{0, 0x300}},
                               .section_table = 0x200,
                               .sections = {{0, 0, 0}, {kProgBits, 0x400, 0x90}},
                               .file_size = 0x600},
                              ExecutableLayout{kElf64, 0x490}},
                      ElfCase{"WithoutSectionHeaders",
                              {.segments = {{0, 0x300}}, .file_size = 0x400},
                              ExecutableLayout{kElf64, 0x300}},
                      ElfCase{"Elf32",
                              {.is64 = false,
                               .segments = {{0, 0x300}},
                               .section_table = 0x400,
                               .sections = kSections,
                               .file_size = 0x600},
                              ExecutableLayout{kElf32, 0x4A0}},
                      ElfCase{"BigEndian",
                              {.big_endian = true,
                               .segments = {{0, 0x300}},
                               .section_table = 0x400,
                               .sections = kSections,
                               .file_size = 0x600},
                              ExecutableLayout{kElf64, 0x500}},
                      // Counts of 0xFF00 and more live in the first section header.
                      ElfCase{"ExtendedSectionCount",
                              {.segments = {{0, 0x300}},
                               .section_table = 0x400,
                               .sections = {{0, 0, 4}, kSections[1], kSections[2], kSections[3]},
                               .section_count = 0,
                               .file_size = 0x600},
                              ExecutableLayout{kElf64, 0x500}},
                      ElfCase{"SectionBeyondTheFile",
                              {.segments = {{0, 0x300}},
                               .section_table = 0x400,
                               .sections = {{0, 0, 0}, {kProgBits, 0x300, 0x1000}},
                               .file_size = 0x600},
                              std::nullopt},
                      ElfCase{"SegmentBeyondTheFile",
                              {.segments = {{0x100, 0x600}}, .file_size = 0x600},
                              std::nullopt},
                      ElfCase{"SegmentEndOverflows",
                              {.segments = {{0x100, UINT64_MAX - 0x10}}, .file_size = 0x600},
                              std::nullopt},
                      ElfCase{"SectionTableBeyondTheFile",
                              {.segments = {{0, 0x300}},
                               .section_table = 0x5F0,
                               .sections = kSections,
                               .file_size = 0x600},
                              std::nullopt},
                      ElfCase{"SectionEntriesTooSmall",
                              {.segments = {{0, 0x300}},
                               .section_table = 0x400,
                               .sections = kSections,
                               .section_entry_size = 16,
                               .file_size = 0x600},
                              std::nullopt}),
    [](const ::testing::TestParamInfo<ElfCase>& param_info) { return param_info.param.name; });

// Pins the exact spelling, including the plus sign that alone tells the two PE names apart.
TEST(ExecutableLayoutTest, FormatNamesForTheReport) {
  EXPECT_EQ(FormatName(ExecutableFormat::kPe32), "PE32");
  EXPECT_EQ(FormatName(ExecutableFormat::kPe32Plus), "PE32+");
  EXPECT_EQ(FormatName(ExecutableFormat::kElf32), "ELF32");
  EXPECT_EQ(FormatName(ExecutableFormat::kElf64), "ELF64");
}

}  // namespace
}  // namespace launcher
