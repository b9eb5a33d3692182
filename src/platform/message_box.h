#pragma once

#include <string_view>

namespace launcher::platform {

// Flags and answers keep their Win32 numbers; the core reasons about them.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbOkCancel = 0x1;
inline constexpr unsigned kMbDefButton2 = 0x100;
inline constexpr unsigned kMbQuestionFlags = 0x3101;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a modal box with no owner and returns the answer (kIdOk, kIdCancel).
  virtual int Show(std::string_view text, std::string_view caption, unsigned flags) = 0;
};

}  // namespace launcher::platform
