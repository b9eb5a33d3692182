#pragma once

#include <optional>
#include <string>
#include <string_view>

// The quoting rules of freedesktop.org desktop entry files, for the one program path a
// shortcut holds.
namespace launcher::platform::linux_backend::desktop_entry {

// A value of type string: backslash, newline, tab and carriage return escaped.
std::string EscapeValue(std::string_view value);
std::string UnescapeValue(std::string_view value);

// The Exec= value that runs exactly this program with no arguments.
std::string ExecValueFor(std::string_view program);
// The program of an (escaped) Exec= value: its first word, unquoted; nothing when the value
// is empty or malformed.
std::optional<std::string> ProgramOfExec(std::string_view exec_value);

// The Exec= value of the [Desktop Entry] group of a file's text, still escaped.
std::optional<std::string> FindExecValue(std::string_view file_text);

}  // namespace launcher::platform::linux_backend::desktop_entry
