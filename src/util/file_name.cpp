/*
 * Cuts a path after its last separator; one that ends in a separator gives an empty name.
 */
#include "util/file_name.h"

namespace launcher {

std::string_view FileNameOf(std::string_view path, std::string_view separators) {
  const size_t separator = path.find_last_of(separators);
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace launcher
