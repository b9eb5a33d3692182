#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace launcher::testing {

using ArchiveEntries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::vector<uint8_t> Bytes(const std::string& text);

// The smallest PE32 image whose last section ends where the file ends, so that whatever is
// appended to it is its package.
std::vector<uint8_t> ExecutableStub();

// A ZIP archive of deflated entries, made by minizip as a publisher's tool would.
std::vector<uint8_t> ZipArchive(const ArchiveEntries& entries);

// The stub with the archive of `entries` appended: a packed client.
std::vector<uint8_t> PackedClient(const ArchiveEntries& entries);

// An 8-bit RGBA PNG of the given size whose pixels are all `rgba` (0xRRGGBBAA).
std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba);

}  // namespace launcher::testing
