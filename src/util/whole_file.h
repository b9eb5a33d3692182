#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <system_error>

namespace launcher {

// Creates the file, or empties an existing one, and writes the parts one after the other.
// False when it could not be opened or any part was not written whole.
bool WriteWholeFile(const std::filesystem::path& path,
                    std::initializer_list<std::span<const uint8_t>> parts);

// The same into a file beside `path` (its name and ".partial"), given `mode` when one is
// named, then renamed over `path`: whoever reads `path` finds the old file or the whole new
// one, never a part. Without success the partial file is gone and `error` may say why.
bool ReplaceWholeFile(const std::filesystem::path& path,
                      std::initializer_list<std::span<const uint8_t>> parts,
                      std::optional<std::filesystem::perms> mode, std::error_code& error);

}  // namespace launcher
