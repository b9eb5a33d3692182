/*
 * Reads the skin reference's markdown line by line to extract its key tables and heading anchors,
 * and turns a line of markdown into plain text. ReferenceKeyRows carries one piece of state, the
 * section named by the latest key table header, and joins it to each row below until the table
 * ends. Lines that do not fit the expected shape are skipped, not reported.
 */
#include "launcher_tool/skin_reference.h"

#include <cctype>

#include "util/trimmed.h"

namespace launcher::tool {
namespace {

constexpr std::string_view kKeyTableStart = "| Key of [";
constexpr std::string_view kBlanks = " \t";

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Text ending in a line break yields no empty last line, while a blank line in the middle is
  // kept. The views point into text, which must outlive them.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The cells between the row's outer bars, trimmed.
std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  row = Trimmed(row, kBlanks);
  // The outer bars would otherwise add an empty cell at each end: "| `a` | text |" gives "`a`" and
  // "text". An empty row still gives one empty cell.
  if (row.starts_with('|')) row.remove_prefix(1);
  if (row.ends_with('|')) row.remove_suffix(1);
  while (true) {
    const size_t bar = row.find('|');
    cells.emplace_back(Trimmed(row.substr(0, bar), kBlanks));
    if (bar == std::string_view::npos) return cells;
    row.remove_prefix(bar + 1);
  }
}

// An empty string and nothing are different answers: "empty" gives "", "`5` pixels" gives "5", and
// a cell with no leading value or an unclosed backtick gives nothing.
std::optional<std::string> LeadingValue(std::string_view cell) {
  if (cell.starts_with("empty")) return std::string();
  if (!cell.starts_with('`')) return std::nullopt;
  const size_t end = cell.find('`', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(cell.substr(1, end - 1));
}

std::optional<size_t> FirstNumber(std::string_view cell) {
  const size_t start = cell.find_first_of("0123456789");
  if (start == std::string_view::npos) return std::nullopt;
  size_t number = 0;
  for (size_t i = start; i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]));
       ++i) {
    number = number * 10 + static_cast<size_t>(cell[i] - '0');
  }
  return number;
}

// "global" from "global", "link" from "linkN".
std::string SectionOfHeader(std::string_view header) {
  const size_t close = header.find(']');
  std::string_view name = header.substr(kKeyTableStart.size(), close - kKeyTableStart.size());
  if (name.ends_with('N')) name.remove_suffix(1);
  return std::string(name);
}

}  // namespace

std::vector<ReferenceRow> ReferenceKeyRows(std::string_view markdown) {
  std::vector<ReferenceRow> rows;
  std::optional<std::string> section;
  for (std::string_view line : Lines(markdown)) {
    if (line.starts_with(kKeyTableStart) && line.find(']') != std::string_view::npos) {
      section = SectionOfHeader(line);
      continue;
    }
    // A line outside a table, even a blank one, ends the section, so a later table without a key
    // header is not credited to it.
    if (!line.starts_with('|')) {
      section.reset();
      continue;
    }
    const std::vector<std::string> cells = Cells(line);
    // The dashed line under a header falls out here, since its first cell has no backtick.
    if (!section || cells.size() != 6 || !cells[0].starts_with('`')) continue;
    rows.push_back({*section, PlainText(cells[0]), cells[1], FirstNumber(cells[2]),
                    LeadingValue(cells[3]), cells[4], cells[5]});
  }
  return rows;
}

std::set<std::string> ReferenceAnchors(std::string_view markdown) {
  std::set<std::string> anchors;
  for (std::string_view line : Lines(markdown)) {
    if (!line.starts_with('#')) continue;
    line.remove_prefix(line.find_first_not_of('#') == std::string_view::npos
                           ? line.size()
                           : line.find_first_not_of('#'));
    std::string anchor;
    // "## Title-bar buttons!" becomes "title-bar-buttons". Bytes from 0x80 up belong to UTF-8
    // characters and are not dropped as punctuation.
    for (char c : Trimmed(line, kBlanks)) {
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '-' || c == '_' || byte >= 0x80) {
        anchor.push_back(static_cast<char>(std::tolower(byte)));
      } else if (c == ' ') {
        anchor.push_back('-');
      }
    }
    anchors.insert(anchor);
  }
  return anchors;
}

std::string PlainText(std::string_view markdown) {
  std::string plain;
  for (size_t i = 0; i < markdown.size(); ++i) {
    // A link is [text](target): its text is kept.
    const size_t close = markdown[i] == '[' ? markdown.find(']', i) : std::string_view::npos;
    const bool link = close != std::string_view::npos && close + 1 < markdown.size() &&
                      markdown[close + 1] == '(';
    // In "[Updates](#updates)" close is 8 and end is 18, so the text is "Updates" and the target
    // "#updates". A '[' that opens no complete link, as in "[global]", is kept as an ordinary
    // character.
    const size_t end = link ? markdown.find(')', close) : std::string_view::npos;
    if (end != std::string_view::npos) {
      plain += markdown.substr(i + 1, close - i - 1);
      // Out of the page, a section of it is named by its address.
      const std::string_view target = markdown.substr(close + 2, end - close - 2);
      if (target.starts_with('#')) {
        plain += " (" + std::string(kSkinReferencePath) + std::string(target) + ")";
      }
      i = end;
    } else if (markdown[i] != '`') {
      plain.push_back(markdown[i]);
    }
  }
  return plain;
}

}  // namespace launcher::tool
