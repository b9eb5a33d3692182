/*
 * Reads the integer at the start of a text, counting in 64 bits and clamping to 32.
 */
#include "util/leading_int.h"

#include <algorithm>
#include <limits>

namespace launcher {
namespace {

bool IsCWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int32_t ParseLeadingInt(std::string_view text) {
  size_t position = 0;
  while (position < text.size() && IsCWhiteSpace(text[position])) ++position;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  // Accumulated as a magnitude one beyond INT32_MAX so that INT32_MIN itself still fits.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
    // Clamping at each step keeps the next product near 2^31 * 10, far inside 64 bits, however
    // many digits follow.
    magnitude = std::min(kLimit, magnitude * 10 + (text[position] - '0'));
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  // The positive limit is one lower: "2147483648" gives 2147483647, while "-2147483648" keeps its
  // value.
  return static_cast<int32_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace launcher
