#include "package/ini_text.h"

#include <algorithm>
#include <limits>

#include "package/utf8_text.h"

namespace launcher {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsCWhiteSpace(char c) { return IsBlank(c) || IsLineEnd(c) || c == '\v' || c == '\f'; }

bool OpensUnclosedSection(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] != '[') return false;
  return line.find(']', first) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> DecodeIniText(std::span<const uint8_t> bytes,
                                         platform::TextCodec& codec) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  if (IsValidUtf8(text)) return std::string(text);
  return codec.GbkToUtf8(text);
}

std::string DropUnclosedSectionLines(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const std::string_view line = text.substr(start, end - start);
    if (!OpensUnclosedSection(line)) result.append(line);
    // Line ends are kept one by one: a CR LF pair only adds an empty line between them.
    if (end < text.size()) result.push_back(text[end]);
    start = end + 1;
  }
  return result;
}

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
    magnitude = std::min(kLimit, magnitude * 10 + (text[position] - '0'));
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace launcher
