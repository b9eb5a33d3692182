#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>

namespace launcher {

// Creates the file, or empties an existing one, and writes the parts one after the other.
// False when it could not be opened or any part was not written whole.
bool WriteWholeFile(const std::filesystem::path& path,
                    std::initializer_list<std::span<const uint8_t>> parts);

}  // namespace launcher
