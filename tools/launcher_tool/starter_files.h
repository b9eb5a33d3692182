#pragma once

#include <span>
#include <string_view>

namespace launcher::tool {

// Files compiled into the tool from the source tree (see this folder's CMakeLists.txt).
struct StarterFile {
  std::string_view name;  // the entry's name in a skin, "config/main1.png"
  std::span<const unsigned char> bytes;
};

// The demo skin's pictures.
std::span<const StarterFile> StarterPictures();
// The demo skin's config/cg.txt: the values a new skin starts from.
std::string_view StarterSettings();
// docs/skin.md: what each key does.
std::string_view SkinReference();

}  // namespace launcher::tool
