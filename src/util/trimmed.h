#pragma once

#include <string_view>

namespace launcher {

// The text without the given characters at either end; empty when it holds nothing else.
std::string_view Trimmed(std::string_view text, std::string_view blanks);

}  // namespace launcher
