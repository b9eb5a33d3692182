#include "skin/close_caption.h"

namespace launcher {

std::string CloseCaption(std::string_view executable_path, char separator) {
  const char separators[] = {'/', separator, '\0'};
  const size_t folder_end = executable_path.find_last_of(separators);
  std::string_view name = folder_end == std::string_view::npos
                              ? executable_path
                              : executable_path.substr(folder_end + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace launcher
