#pragma once

#include <string>
#include <string_view>

namespace launcher::tool {

// config/cg.txt of a new skin: every key the client reads, under a comment line taken from the
// reference's row for it (with its type and default), valued as `settings` has it or else by
// its default. The numbered sections are those `settings` counts; keys are commented in the
// first section of each kind.
std::string StarterConfigText(std::string_view settings, std::string_view reference);

}  // namespace launcher::tool
