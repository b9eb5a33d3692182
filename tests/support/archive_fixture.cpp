/*
 * Builds test inputs in memory and finds its way around finished ZIP archives byte by byte.
 * Archives are written through ZipWriter; ReadZipRecords then walks the central directory and
 * returns offsets, so a test can overwrite a chosen field with PutLe and feed the damaged archive
 * to a reader. GetLe and PutLe do no bounds check: the caller keeps offset + width within the
 * buffer, and width at most 8.
 */
#include "support/archive_fixture.h"

#include <gtest/gtest.h>

namespace launcher::testing {

std::vector<uint8_t> TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Whole lines are added until the target is reached or passed, then the surplus is cut, so the
// last line may end midway. The number after the host varies by line (0, 919, 838, ...), which
// keeps the lines from being identical.
std::vector<uint8_t> LongText(size_t bytes) {
  std::string text;
  for (int line = 0; text.size() < bytes; ++line) {
    text += "[link" + std::to_string(line) + "]\nurl=http://example.test/" +
            std::to_string(line * 7919 % 1000) + "\n";
  }
  text.resize(bytes);
  return TextBytes(text);
}

std::vector<uint8_t> MakeZip(const std::vector<ZipSource>& entries) {
  ZipWriter writer;
  for (const ZipSource& entry : entries) {
    // EXPECT does not stop the test: a refused entry is reported by name and the remaining ones
    // are still added.
    EXPECT_TRUE(writer.Add(entry.name, entry.contents, entry.method)) << entry.name;
  }
  std::optional<std::vector<uint8_t>> archive = writer.Finish();
  EXPECT_TRUE(archive.has_value());
  return archive.value_or(std::vector<uint8_t>{});
}

uint64_t GetLe(std::span<const uint8_t> bytes, size_t offset, size_t width) {
  uint64_t value = 0;
  // Runs from the highest byte down, since the lowest comes first in memory: 34 12 gives 0x12,
  // then 0x1234.
  for (size_t i = width; i-- > 0;) value = (value << 8) | bytes[offset + i];
  return value;
}

// Overwrites in place and never grows the buffer; bits of value above the given width are dropped.
void PutLe(std::vector<uint8_t>& bytes, size_t offset, size_t width, uint64_t value) {
  for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<ZipRecord> ReadZipRecords(std::span<const uint8_t> zip) {
  using namespace zip_field;
  // The end record is taken to be the last 22 bytes, so the archive must be at least that long and
  // carry no trailing comment.
  const size_t end = zip.size() - kEndRecordSize;
  const size_t count = GetLe(zip, end + kEndEntryCount, 2);
  size_t central = GetLe(zip, end + kEndDirectoryOffset, 4);
  std::vector<ZipRecord> records;
  for (size_t i = 0; i < count; ++i) {
    ZipRecord record;
    const size_t name_length = GetLe(zip, central + kCentralNameLength, 2);
    const auto name = zip.begin() + static_cast<ptrdiff_t>(central + kCentralHeaderSize);
    record.name.assign(name, name + static_cast<ptrdiff_t>(name_length));
    record.method = static_cast<uint16_t>(GetLe(zip, central + kCentralMethod, 2));
    record.central = central;
    record.local = GetLe(zip, central + kCentralLocalOffset, 4);
    // The name and extra lengths come from the local header, because its extra field may differ in
    // length from the central one. With the local header at 0, a 5-byte name and no extra field,
    // the data starts at 30 + 5 = 35.
    record.data = record.local + kLocalHeaderSize + GetLe(zip, record.local + kLocalNameLength, 2) +
                  GetLe(zip, record.local + kLocalExtraLength, 2);
    record.compressed_size = static_cast<uint32_t>(GetLe(zip, central + kCentralCompressed, 4));
    records.push_back(record);
    // Central headers vary in length; skipping the three variable parts lands on the next one.
    central += kCentralHeaderSize + name_length + GetLe(zip, central + kCentralExtraLength, 2) +
               GetLe(zip, central + kCentralCommentLength, 2);
  }
  return records;
}

}  // namespace launcher::testing
