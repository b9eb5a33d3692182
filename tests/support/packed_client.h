#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "support/archive_fixture.h"

namespace launcher::testing {

// The smallest PE32 image whose last section ends where the file ends, so that whatever is
// appended to it is its package.
std::vector<uint8_t> ExecutableStub();

// The stub with `appended` behind it.
std::vector<uint8_t> ExecutableWith(std::span<const uint8_t> appended);

// The stub with the archive of `entries` appended: a packed client.
std::vector<uint8_t> PackedClient(const std::vector<ZipSource>& entries);

// A packed client whose configuration declares `version`, as a release published for update.
std::vector<uint8_t> PackedClientOfVersion(std::string_view version);

}  // namespace launcher::testing
