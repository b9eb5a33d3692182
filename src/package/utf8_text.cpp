#include "package/utf8_text.h"

#include <cstdint>

namespace launcher {
namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the character that starts with `lead`, 0 for a byte that cannot start one.
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The second byte carries the limits that rule out overlong forms, surrogates and code points
// above U+10FFFF.
bool SecondByteFits(uint8_t lead, uint8_t second) {
  switch (lead) {
    case 0xE0:
      return second >= 0xA0 && second <= 0xBF;
    case 0xED:
      return second >= 0x80 && second <= 0x9F;
    case 0xF0:
      return second >= 0x90 && second <= 0xBF;
    case 0xF4:
      return second >= 0x80 && second <= 0x8F;
    default:
      return IsContinuation(second);
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t position = 0;
  while (position < text.size()) {
    const auto lead = static_cast<uint8_t>(text[position]);
    const size_t length = SequenceLength(lead);
    if (length == 0 || text.size() - position < length) return false;
    if (length > 1 && !SecondByteFits(lead, static_cast<uint8_t>(text[position + 1]))) {
      return false;
    }
    for (size_t i = 2; i < length; ++i) {
      if (!IsContinuation(static_cast<uint8_t>(text[position + i]))) return false;
    }
    position += length;
  }
  return true;
}

std::string_view CutToCodePage(std::string_view text, size_t max_bytes,
                               platform::TextCodec& codec) {
  // No character takes more bytes in GBK than in UTF-8.
  if (text.size() <= max_bytes) return text;
  size_t position = 0;
  size_t counted = 0;
  while (position < text.size()) {
    size_t length = 1;
    while (position + length < text.size() &&
           IsContinuation(static_cast<uint8_t>(text[position + length]))) {
      ++length;
    }
    const size_t bytes =
        length == 1 ? 1 : codec.Utf8ToGbk(text.substr(position, length)).value_or("?").size();
    if (counted + bytes > max_bytes) break;
    counted += bytes;
    position += length;
  }
  return text.substr(0, position);
}

std::string_view CutUtf8(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  size_t end = max_bytes;
  while (end > 0 && IsContinuation(static_cast<uint8_t>(text[end]))) --end;
  return text.substr(0, end);
}

}  // namespace launcher
