/*
 * Turns the raw bytes of an INI file into UTF-8 text and, in a separate step, blanks section lines
 * that lack their closing bracket.
 */
#include "package/ini_text.h"

#include "package/utf8_text.h"

namespace launcher {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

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
  // UTF-8 is tried first because the check is strict and GBK text seldom passes it; plain ASCII
  // also leaves here unchanged.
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
    // Only the line's text is dropped: "a\n[b\nc" becomes "a\n\nc", so later lines keep their
    // numbers.
    if (!OpensUnclosedSection(line)) result.append(line);
    // Line ends are kept one by one: a CR LF pair only adds an empty line between them.
    if (end < text.size()) result.push_back(text[end]);
    // After a last line without a line end this exceeds the size, which ends the loop.
    start = end + 1;
  }
  return result;
}

}  // namespace launcher
