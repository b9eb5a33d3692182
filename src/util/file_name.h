#pragma once

#include <string_view>

namespace launcher {

// The text after the last of the separators, or the whole path when it has none of them.
// Both "/" and "\" by default; a caller that knows its system's paths names only their own.
std::string_view FileNameOf(std::string_view path, std::string_view separators = "/\\");

}  // namespace launcher
