#include "update/shell_replacement_script.h"

#include "util/file_name.h"

namespace launcher {
namespace {

// Inside single quotes the shell takes every byte literally except the quote itself, which
// is closed, escaped and reopened.
std::string SingleQuoted(const std::string& path) {
  std::string quoted = "'";
  for (char c : path) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

// The folder part with its trailing slash; "./" for a bare name, so that the shell never
// searches PATH for the program and no name can be read as an option.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

bool Writable(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos && !FileNameOf(path, "/").empty();
}

}  // namespace

std::string ShellReplacementScript::ScriptName() const { return "Launcher_update.sh"; }

std::string ShellReplacementScript::BackupName() const { return "Launcher_back_up"; }

std::optional<std::string> ShellReplacementScript::Text(const std::string& executable,
                                                        const std::string& download) const {
  if (!Writable(executable) || !Writable(download)) return std::nullopt;
  const std::string backup = SingleQuoted(FolderOf(executable) + BackupName());
  const std::string replaced =
      SingleQuoted(FolderOf(download) + std::string(FileNameOf(executable, "/")));
  std::string text = "#!/bin/sh\n";
  text += "sleep 1\n";
  // When the download cannot take the executable's place, the backup goes back: the player is
  // never left without a client.
  text += "mv -f -- " + SingleQuoted(executable) + " " + backup + " || exit 1\n";
  text += "mv -f -- " + SingleQuoted(download) + " " + replaced + " || { mv -f -- " + backup + " " +
          SingleQuoted(executable) + "; exit 1; }\n";
  text += "chmod +x -- " + replaced + "\n";
  text += "exec " + replaced + "\n";
  return text;
}

platform::CommandLine ShellReplacementScript::StartCommand(const std::string& script_path) const {
  return {"/bin/sh", {script_path}};
}

}  // namespace launcher
