/*
 * Shows a system message box, blocks until it is closed and returns MessageBoxW's result, 0 when
 * it fails.
 */
#include "win32/win32_message_boxes.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

int Win32MessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
  return MessageBoxW(nullptr, WidenForDisplay(text).c_str(), WidenForDisplay(caption).c_str(),
                     flags);
}

}  // namespace launcher::platform::win32_backend
