#include "update/batch_replacement_script.h"

#include <algorithm>

#include "util/file_name.h"

namespace launcher {
namespace {

bool Quotable(const std::string& path) {
  return std::none_of(path.begin(), path.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || byte < 0x20 || byte == 0x7F;
  });
}

// Backslashes are doubled; cmd reads the doubled separators as one.
std::string Escaped(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == '\\' || c == '%') escaped.push_back(c);
    escaped.push_back(c);
  }
  return escaped;
}

std::string Quoted(const std::string& path) { return "\"" + Escaped(path) + "\""; }

}  // namespace

std::string BatchReplacementScript::ScriptName() const { return "Launcher_update.bat"; }

std::string BatchReplacementScript::BackupName() const { return "Launcher_back_up.exe"; }

std::optional<std::string> BatchReplacementScript::Text(const std::string& executable,
                                                        const std::string& download) const {
  if (!Quotable(executable) || !Quotable(download)) return std::nullopt;
  const std::string file_name(FileNameOf(executable, "\\"));
  const std::string backup =
      executable.substr(0, executable.size() - file_name.size()) + BackupName();
  std::string text = "@ping 127.0.0.1 -n 2 -w 1000 > nul \n";
  text += "rename " + Quoted(executable) + " " + Quoted(BackupName()) + "\n";
  text += "rename  " + Quoted(download) + " " + Quoted(file_name) + "\n";
  // When the download could not take the executable's place, the backup takes it back: the
  // player is never left without a client. (rename sets no error level under Wine.)
  text += "if not exist " + Quoted(executable) + " rename " + Quoted(backup) + " " +
          Quoted(file_name) + "\n";
  text += Quoted(executable) + "\n";
  return encode_ ? encode_(text) : text;
}

platform::CommandLine BatchReplacementScript::StartCommand(const std::string& script_path) const {
  return {script_path, {}};
}

}  // namespace launcher
