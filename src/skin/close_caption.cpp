/*
 * Derives a caption from a path by dropping the folder first, then the extension.
 */
#include "skin/close_caption.h"

#include "util/file_name.h"

namespace launcher {

std::string CloseCaption(std::string_view executable_path, char separator) {
  const char separators[] = {'/', separator, '\0'};
  std::string_view name = FileNameOf(executable_path, separators);
  const size_t dot = name.rfind('.');
  // "a.b.exe" gives "a.b"; ".exe" stays whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace launcher
