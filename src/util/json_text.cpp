/*
 * Reads a JSON text into a tree of JsonValue in one forward pass. The reading methods share one
 * position; ReadValue picks the method by the next character, and arrays and objects call it again
 * one level deeper. A failure travels up as false through every level, so a half-built tree is
 * never handed out.
 */
#include "util/json_text.h"

#include <cstdint>
#include <string>
#include <utility>

namespace launcher {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The hexadecimal digit's value, or -1.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each continuation byte carries six bits, the first byte the rest: U+20AC becomes E2 82 AC.
void AppendUtf8(uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// One pass over the text, recursive descent; every Read* leaves `at_` after what it read and
// answers false at the first thing out of place.
class JsonTextReader {
 public:
  JsonTextReader(std::string_view text, const JsonTextRules& rules) : text_(text), rules_(rules) {}

  std::optional<JsonValue> ReadDocument() {
    JsonValue root;
    if (rules_.lenient) TakeWord("\xEF\xBB\xBF");  // UTF-8's byte order mark
    if (!SkipBlanks() || !ReadValue(root, 1)) return std::nullopt;
    // Returning before the blanks are skipped means that even a comment left open after the value
    // does no harm here.
    if (rules_.lenient) return root;
    if (!SkipBlanks() || !AtEnd()) return std::nullopt;
    return root;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  // The '\0' at the end matches nothing the grammar accepts, so a text cut short fails like one
  // with a wrong character.
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

  bool Take(char expected) {
    if (AtEnd() || text_[at_] != expected) return false;
    ++at_;
    return true;
  }

  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Blanks and, where allowed, comments; false only for a comment left open.
  bool SkipBlanks() {
    while (!AtEnd()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++at_;
      } else if (c == '/' && rules_.lenient) {
        if (!SkipComment()) return false;
      } else {
        break;
      }
    }
    return true;
  }

  bool SkipComment() {
    if (TakeWord("//")) {
      const size_t end = text_.find('\n', at_);
      at_ = end == std::string_view::npos ? text_.size() : end + 1;
      return true;
    }
    if (!TakeWord("/*")) return false;
    const size_t end = text_.find("*/", at_);
    if (end == std::string_view::npos) return false;
    at_ = end + 2;
    return true;
  }

  bool ReadValue(JsonValue& value, int depth) {
    switch (Peek()) {
      case '{':
        return ReadObject(value, depth);
      case '[':
        return ReadArray(value, depth);
      case '"': {
        std::string text;
        if (!ReadString(text)) return false;
        value = JsonValue::FromString(std::move(text));
        return true;
      }
      case 't':
        // Set before the word is checked; on a mismatch the false result makes the callers drop
        // the value.
        value = JsonValue::FromBool(true);
        return TakeWord("true");
      case 'f':
        value = JsonValue::FromBool(false);
        return TakeWord("false");
      case 'n':
        value = JsonValue();
        return TakeWord("null");
      default:
        // Anything else lands here, the end of the text included, and is refused unless a digit
        // follows the optional minus.
        return ReadNumber(value);
    }
  }

  // Items separated by commas up to `close`, each read by `read_item`, blanks allowed between.
  template <typename ReadItem>
  bool ReadSequence(char close, int depth, ReadItem read_item) {
    // Only arrays and objects are checked: with a limit of 2, "[[1]]" passes although its number
    // is read at depth 3, while "[[[1]]]" fails.
    if (depth > rules_.max_depth) return false;
    ++at_;  // the opening bracket or brace
    if (!SkipBlanks()) return false;
    if (Take(close)) return true;
    while (read_item() && SkipBlanks()) {
      if (Take(close)) return true;
      if (!Take(',') || !SkipBlanks()) return false;
      // Only a comma already taken leads here, so "[1,]" passes but "[,]" does not. Under strict
      // rules the next item's read meets the bracket and fails.
      if (rules_.lenient && Take(close)) return true;
    }
    return false;
  }

  bool ReadArray(JsonValue& value, int depth) {
    value = JsonValue::EmptyArray();
    return ReadSequence(']', depth, [&] {
      JsonValue item;
      if (!ReadValue(item, depth + 1)) return false;
      value.Append(std::move(item));
      return true;
    });
  }

  bool ReadObject(JsonValue& value, int depth) {
    value = JsonValue::EmptyObject();
    return ReadSequence('}', depth, [&] {
      std::string name;
      JsonValue member;
      // The quote is tested first because ReadString steps over its first character unseen. The
      // chain stops at the first failure, so later steps start only from a valid position.
      if (Peek() != '"' || !ReadString(name) || !SkipBlanks() || !Take(':') || !SkipBlanks() ||
          !ReadValue(member, depth + 1)) {
        return false;
      }
      value.AddMember(std::move(name), std::move(member));
      return true;
    });
  }

  // Copies each run up to the next quote or backslash in one piece, then ends the string or
  // decodes the escape. Every other byte, a line break included, passes through unchanged.
  bool ReadString(std::string& out) {
    ++at_;  // the opening quote
    while (!AtEnd()) {
      const size_t plain_end = text_.find_first_of("\"\\", at_);
      if (plain_end == std::string_view::npos) break;
      out.append(text_.substr(at_, plain_end - at_));
      at_ = plain_end + 1;
      if (text_[plain_end] == '"') return true;
      if (!ReadEscape(out)) return false;
    }
    return false;
  }

  // What follows a backslash.
  bool ReadEscape(std::string& out) {
    const char c = Peek();
    // At the end of the text this moves past it, but the '\0' from Peek is no escape, so the whole
    // read fails before the position is used again.
    ++at_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return ReadUnicodeEscape(out);
      default:
        return false;
    }
  }

  // Four hexadecimal digits after "\u".
  std::optional<uint32_t> ReadCodeUnit() {
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(Peek());
      if (digit < 0) return std::nullopt;
      unit = unit * 16 + static_cast<uint32_t>(digit);
      ++at_;
    }
    return unit;
  }

  bool ReadUnicodeEscape(std::string& out) {
    const std::optional<uint32_t> unit = ReadCodeUnit();
    // The second half of a surrogate pair may not come first.
    if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) return false;
    if (*unit < 0xD800 || *unit > 0xDBFF) {
      AppendUtf8(*unit, out);
      return true;
    }
    // A first half must be followed at once by another escape; alone it has no UTF-8 form.
    if (!TakeWord("\\u")) return false;
    const std::optional<uint32_t> low = ReadCodeUnit();
    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
    AppendUtf8(0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00), out);
    return true;
  }

  bool SkipDigits() {
    const size_t start = at_;
    while (IsDigit(Peek())) ++at_;
    return at_ > start;
  }

  // -digits[.digits][(e|E)[+|-]digits], kept as written.
  bool ReadNumber(JsonValue& value) {
    const size_t start = at_;
    Take('-');
    if (!SkipDigits()) return false;
    // A point needs digits on both sides: "1." fails here, ".5" already at the check above.
    if (Take('.') && !SkipDigits()) return false;
    if (Take('e') || Take('E')) {
      // Takes one sign at most, so "1e+-5" fails for want of digits.
      if (!Take('+')) Take('-');
      if (!SkipDigits()) return false;
    }
    value = JsonValue::FromNumberText(text_.substr(start, at_ - start));
    return true;
  }

  std::string_view text_;
  // A reference, so the rules must outlive the reader; ParseJsonText's reader is a temporary that
  // ends within the call.
  const JsonTextRules& rules_;
  size_t at_ = 0;
};

}  // namespace

std::optional<JsonValue> ParseJsonText(std::string_view text, const JsonTextRules& rules) {
  return JsonTextReader(text, rules).ReadDocument();
}

}  // namespace launcher
