#pragma once

#include <cstddef>
#include <string_view>

namespace launcher {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The longest prefix of the UTF-8 text that holds at most `max_bytes` bytes and does not end
// inside a character.
std::string_view CutUtf8(std::string_view text, size_t max_bytes);

}  // namespace launcher
