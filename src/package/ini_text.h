#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace launcher {

// The text of config/cg.txt as UTF-8: without a UTF-8 byte-order mark, taken as it is when it
// is valid UTF-8, else decoded from GBK (the code page of the shipped packages). Nothing when
// it is neither.
std::optional<std::string> DecodeIniText(std::span<const uint8_t> bytes,
                                         platform::TextCodec& codec);

// Blanks out every line that opens a section and never closes it, so that the line is skipped
// and the keys after it stay in the section before it. (The INI library would otherwise take
// the broken line and the next key together as a new section's name.)
std::string DropUnclosedSectionLines(std::string_view text);

}  // namespace launcher
