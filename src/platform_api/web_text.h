#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace launcher {

// Text from the web as the client keeps it. All text here is UTF-8 (a code page would garble
// what it lacks), so this only cleans up: the text ends at its first NUL, every byte that
// starts no well-formed character becomes U+FFFD, and the result is cut to at most
// output_size - 1 bytes without splitting a character (the room a buffer of output_size bytes
// leaves beside its terminator).
std::string CleanWebText(std::string_view text, size_t output_size);

}  // namespace launcher
