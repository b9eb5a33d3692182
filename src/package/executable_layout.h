#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace launcher {

enum class ExecutableFormat { kPe32, kPe32Plus, kElf32, kElf64 };

// Where the package appended to an executable begins.
struct ExecutableLayout {
  ExecutableFormat format = ExecutableFormat::kPe32;
  // Offset of the first byte behind the executable as the linker wrote it; at most the file
  // size (equal to it when nothing is appended).
  uint64_t archive_start = 0;
  // A PE's Authenticode certificate table (its security data directory), which a signing
  // tool puts behind everything else, the package included; both 0 when there is none.
  uint64_t certificate_table = 0;
  uint64_t certificate_table_size = 0;
};

// Reads the executable's own headers. Nothing when they cannot be read: a header or table
// that lies outside the file, no sections, or offsets that overflow.
std::optional<ExecutableLayout> FindExecutableLayout(std::span<const uint8_t> executable);

// The bytes behind the executable up to a certificate table; empty when nothing is appended or
// the headers are unreadable.
std::span<const uint8_t> AppendedBytes(std::span<const uint8_t> executable);

// "PE32", "PE32+", "ELF32" or "ELF64".
std::string_view FormatName(ExecutableFormat format);

}  // namespace launcher
