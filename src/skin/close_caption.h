#pragma once

#include <string>
#include <string_view>

namespace launcher {

// The close question's caption: the executable's file name without its folder and without
// its extension (from the last dot on; a name without one, or with only a leading one, keeps
// its whole name).
std::string CloseCaption(std::string_view executable_path, char separator);

}  // namespace launcher
