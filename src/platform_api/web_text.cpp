/*
 * Cleans text in three steps whose order matters: end it at the first NUL, replace malformed
 * bytes, then cut it to size. The size cut comes last because one bad byte grows to three.
 */
#include "platform_api/web_text.h"

#include "package/utf8_text.h"

namespace launcher {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr size_t kLongestCharacter = 4;

// Bytes of the well-formed character at the start of the text, 0 when none starts there.
size_t CharacterLength(std::string_view text) {
  // Shortest prefix first, so the first valid one is a single character and not several.
  for (size_t length = 1; length <= kLongestCharacter && length <= text.size(); ++length) {
    if (IsValidUtf8(text.substr(0, length))) return length;
  }
  return 0;
}

std::string ReplaceMalformed(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  while (!text.empty()) {
    const size_t length = CharacterLength(text);
    if (length == 0) {
      clean += kReplacementCharacter;
      text.remove_prefix(1);
    } else {
      clean += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return clean;
}

}  // namespace

std::string CleanWebText(std::string_view text, size_t output_size) {
  // With a size of 0 the subtraction below would wrap to a huge limit.
  if (output_size == 0) return {};
  const std::string clean = ReplaceMalformed(text.substr(0, text.find('\0')));
  return std::string(CutUtf8(clean, output_size - 1));
}

}  // namespace launcher
