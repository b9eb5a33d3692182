#pragma once

#include <optional>
#include <string_view>

#include "util/json_value.h"

namespace launcher {

// How much a JSON text from outside may do beyond the standard's grammar, and how deep it may
// nest.
struct JsonTextRules {
  // Objects and arrays inside each other beyond this (the root's own counting 1) make the
  // text no value; the reader recurses once per level, so this also bounds its stack.
  int max_depth = 32;
  // Taken as the platform's servers have written their replies: a leading byte order mark,
  // comments ("// ..." to the end of the line, "/* ... */") wherever blanks may stand, a comma
  // after an array's or object's last item, and anything after the first value left unread.
  bool lenient = false;
};

// The JSON value `text` holds, or nothing for a text that breaks the grammar or the rules.
// Beyond the standard's grammar it takes what the replies of earlier servers held: leading
// zeros in numbers and raw control characters in strings. An escaped surrogate must be half of
// a pair; the bytes of a string are otherwise kept as they are.
std::optional<JsonValue> ParseJsonText(std::string_view text, const JsonTextRules& rules);

}  // namespace launcher
