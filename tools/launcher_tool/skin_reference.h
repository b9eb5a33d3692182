#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::tool {

// Where the publisher's reference lives, as check's messages name it.
inline constexpr std::string_view kSkinReferencePath = "docs/skin.md";

// One row of a key table of the skin reference. A key table's header row begins with
// "| Key of [section] |"; its rows are `key` | type | limit | default | what | window.
struct ReferenceRow {
  std::string section;  // "global", or a numbered section's name without its N ("link")
  std::string key;
  std::string type;                  // "text" or "number"
  std::optional<size_t> limit;       // the first number of the limit cell, if any
  std::optional<std::string> value;  // the default: the cell's leading `value`, or "" for empty
  std::string what;                  // what the key changes, as markdown
  std::string window;
};

std::vector<ReferenceRow> ReferenceKeyRows(std::string_view markdown);

// The anchors a link can name: each heading's text in lower case, blanks made hyphens and
// punctuation dropped.
std::set<std::string> ReferenceAnchors(std::string_view markdown);

// Markdown of one line as plain text: no backticks, links reduced to their text, and a link to a
// section of the reference followed by its address ("Updates (docs/skin.md#updates)").
std::string PlainText(std::string_view markdown);

}  // namespace launcher::tool
