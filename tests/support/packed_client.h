#pragma once

#include <cstdint>
#include <span>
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

}  // namespace launcher::testing
