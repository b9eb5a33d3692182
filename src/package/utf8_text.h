#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text_codec.h"

namespace launcher {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The longest prefix of the UTF-8 text that holds at most `max_bytes` bytes and does not end
// inside a character.
std::string_view CutUtf8(std::string_view text, size_t max_bytes);

// The longest prefix of the UTF-8 text whose form in the game's code page (936, GBK: two bytes
// a Chinese character) holds at most `max_bytes` bytes, for limits counted in that code page. No
// character is cut; one that GBK lacks counts as the single "?" it would become there.
std::string_view CutToCodePage(std::string_view text, size_t max_bytes, platform::TextCodec& codec);

}  // namespace launcher
