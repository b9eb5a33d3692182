/*
 * Converts between a program path and the Exec value of a desktop entry, which carries two layers
 * of quoting. Writing quotes the path as an Exec argument first and then escapes the result as a
 * string value; reading undoes the two in the opposite order. FindExecValue takes the value out of
 * a file's text still escaped, which is the form ProgramOfExec expects. The functions share
 * constants but no state.
 */
#include "linux/desktop_entry.h"

#include "util/trimmed.h"

namespace launcher::platform::linux_backend::desktop_entry {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
// Inside a quoted Exec argument these take a backslash.
constexpr std::string_view kQuotedSpecials = "\"`$\\";
// Around a key, its value and a group header.
constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string EscapeValue(std::string_view value) {
  std::string escaped;
  for (char c : value) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

std::string UnescapeValue(std::string_view value) {
  std::string plain;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it stands.
    if (value[i] != '\\' || i + 1 == value.size()) {
      plain.push_back(value[i]);
      continue;
    }
    switch (value[++i]) {
      case 's':
        plain.push_back(' ');
        break;
      case 'n':
        plain.push_back('\n');
        break;
      case 't':
        plain.push_back('\t');
        break;
      case 'r':
        plain.push_back('\r');
        break;
      case '\\':
        plain.push_back('\\');
        break;
      default:
        // An unknown escape keeps its backslash, because it may belong to the Exec quoting that
        // ProgramOfExec undoes afterwards.
        plain.push_back('\\');
        plain.push_back(value[i]);
    }
  }
  return plain;
}

std::string ExecValueFor(std::string_view program) {
  // Always quoted, so blanks and reserved characters stay part of the path; a literal
  // percent sign is doubled so that it is never read as a field code.
  std::string quoted = "\"";
  for (char c : program) {
    if (kQuotedSpecials.find(c) != std::string_view::npos) quoted.push_back('\\');
    if (c == '%') quoted.push_back('%');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  // The second layer doubles the backslashes of the first: the path a$b is "a\$b" after quoting
  // and "a\\$b" in the file.
  return EscapeValue(quoted);
}

std::optional<std::string> ProgramOfExec(std::string_view exec_value) {
  const std::string value = UnescapeValue(exec_value);
  size_t i = value.find_first_not_of(" \t");
  if (i == std::string::npos) return std::nullopt;
  std::string program;
  bool quoted = false;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (!quoted && (c == ' ' || c == '\t')) break;
    if (c == '"') {
      // Quotes are dropped and only switch the state, so they may stand in the middle of a word:
      // a"b c"d gives ab cd.
      quoted = !quoted;
    } else if (quoted && c == '\\' && i + 1 < value.size() &&
               kQuotedSpecials.find(value[i + 1]) != std::string_view::npos) {
      program.push_back(value[++i]);
    } else if (c == '%' && i + 1 < value.size() && value[i + 1] == '%') {
      program.push_back(value[++i]);
    } else {
      program.push_back(c);
    }
  }
  // A quote left open makes the value malformed, and a bare "" names no program.
  if (quoted || program.empty()) return std::nullopt;
  return program;
}

std::optional<std::string> FindExecValue(std::string_view file_text) {
  bool in_group = false;
  while (!file_text.empty()) {
    const size_t end = file_text.find('\n');
    std::string_view line = file_text.substr(0, end);
    // A last line without a newline leaves nothing over, which ends the loop.
    file_text = end == std::string_view::npos ? std::string_view() : file_text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('[')) {
      // Each header decides anew, so an Exec key in a later group, such as an action's, is not
      // taken for the program's own.
      in_group = Trimmed(line, kBlanks) == kGroup;
      continue;
    }
    const size_t equals = line.find('=');
    // The key is compared whole, so TryExec or a commented #Exec does not match.
    if (in_group && equals != std::string_view::npos &&
        Trimmed(line.substr(0, equals), kBlanks) == "Exec") {
      return std::string(Trimmed(line.substr(equals + 1), kBlanks));
    }
  }
  return std::nullopt;
}

}  // namespace launcher::platform::linux_backend::desktop_entry
