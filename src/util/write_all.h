#pragma once

#include <cstdint>
#include <span>

namespace launcher {

// Writes every byte to the open POSIX file descriptor, going on after short writes. False at
// the first write that fails or writes nothing; errno then says why.
bool WriteAll(int fd, std::span<const uint8_t> bytes);

}  // namespace launcher
