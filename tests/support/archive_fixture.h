#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_tool/zip_writer.h"

namespace launcher::testing {

struct ZipSource {
  std::string name;
  std::vector<uint8_t> contents;
  ZipMethod method = ZipMethod::kDeflated;
};

std::vector<uint8_t> TextBytes(std::string_view text);
// Text that deflates well and spans several inflate buffers.
std::vector<uint8_t> LongText(size_t bytes);
std::vector<uint8_t> MakeZip(const std::vector<ZipSource>& entries);

uint64_t GetLe(std::span<const uint8_t> bytes, size_t offset, size_t width);
void PutLe(std::vector<uint8_t>& bytes, size_t offset, size_t width, uint64_t value);

// Offsets of the fields that the reader must not trust, found by walking a well-formed
// archive without a comment.
struct ZipRecord {
  std::string name;
  uint16_t method = 0;
  size_t central = 0;  // offset of the central-directory header
  size_t local = 0;    // offset of the local header
  size_t data = 0;     // offset of the entry's data
  uint32_t compressed_size = 0;
};

namespace zip_field {
// Central-directory header.
constexpr size_t kCentralMethod = 10;
constexpr size_t kCentralCrc = 16;
constexpr size_t kCentralCompressed = 20;
constexpr size_t kCentralUncompressed = 24;
constexpr size_t kCentralFlags = 8;
constexpr size_t kCentralNameLength = 28;
constexpr size_t kCentralExtraLength = 30;
constexpr size_t kCentralCommentLength = 32;
constexpr size_t kCentralLocalOffset = 42;
constexpr size_t kCentralHeaderSize = 46;
// Local header.
constexpr size_t kLocalFlags = 6;
constexpr size_t kLocalMethod = 8;
constexpr size_t kLocalCrc = 14;
constexpr size_t kLocalCompressed = 18;
constexpr size_t kLocalUncompressed = 22;
constexpr size_t kLocalNameLength = 26;
constexpr size_t kLocalExtraLength = 28;
constexpr size_t kLocalHeaderSize = 30;
// End of central directory, counted from the end of the archive.
constexpr size_t kEndRecordSize = 22;
constexpr size_t kEndEntryCount = 10;
constexpr size_t kEndDirectoryOffset = 16;
}  // namespace zip_field

std::vector<ZipRecord> ReadZipRecords(std::span<const uint8_t> zip);

}  // namespace launcher::testing
