#include "linux/xdg_shortcuts.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "linux/desktop_entry.h"
#include "util/file_name.h"
#include "util/write_all.h"

namespace launcher::platform::linux_backend {

namespace {

// Desktop entries are a few hundred bytes; anything past this is no shortcut of ours.
constexpr size_t kMaxEntrySize = 64 * 1024;

std::optional<std::string> HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return std::nullopt;
}

// Regular files only, opened without blocking: a pipe named like a shortcut would otherwise
// hold the start until something writes to it.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::unique_ptr<FILE, int (*)(FILE*)> file(fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    close(fd);
    return std::nullopt;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::string text(limit + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get()) != 0 || text.size() > limit) return std::nullopt;
  return text;
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: a double-quoted path that is absolute or
// starts with $HOME, shell escapes allowed.
std::optional<std::string> DesktopFromUserDirs(const std::string& user_dirs,
                                               const std::string& home) {
  const auto text = ReadSmallFile(user_dirs, kMaxEntrySize);
  if (!text) return std::nullopt;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
  size_t start = 0;
  std::optional<std::string> found;
  while (start < text->size()) {
    const size_t end = std::min(text->find('\n', start), text->size());
    std::string_view line(text->data() + start, end - start);
    start = end + 1;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with(kKey)) continue;
    std::string value;
    size_t i = kKey.size();
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value.push_back(line[i]);
    }
    if (i == line.size()) continue;  // no closing quote
    if (value == "$HOME" || value.starts_with("$HOME/")) value.replace(0, 5, home);
    if (value.starts_with('/')) found = value;  // the last assignment wins, as in the shell
  }
  return found;
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder as getcwd would name it: the client compares the two byte for byte, and a HOME
// written with a trailing slash must not make "$HOME/Desktop" a different text.
std::string NormalFolder(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

std::optional<std::string> XdgShortcuts::DesktopDirectory() {
  const auto home = HomeDirectory();
  if (!home) return std::nullopt;
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const std::string config = config_home != nullptr && config_home[0] == '/'
                                 ? std::string(config_home)
                                 : *home + "/.config";
  const std::string desktop = NormalFolder(
      DesktopFromUserDirs(config + "/user-dirs.dirs", *home).value_or(*home + "/Desktop"));
  if (!IsDirectory(desktop)) return std::nullopt;
  return desktop;
}

std::vector<std::string> XdgShortcuts::List(const std::string& directory, size_t limit) {
  std::vector<std::string> paths;
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(directory.c_str()), &closedir);
  if (!folder) return paths;
  const std::string extension = Extension();
  while (paths.size() < limit) {
    const dirent* entry = readdir(folder.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name.ends_with(extension)) paths.push_back(directory + "/" + std::string(name));
  }
  return paths;
}

std::optional<std::string> XdgShortcuts::ResolveTarget(const std::string& shortcut) {
  const auto text = ReadSmallFile(shortcut, kMaxEntrySize);
  if (!text) return std::nullopt;
  const auto exec = desktop_entry::FindExecValue(*text);
  if (!exec) return std::nullopt;
  return desktop_entry::ProgramOfExec(*exec);
}

bool XdgShortcuts::Create(const std::string& target, const std::string& shortcut,
                          const std::string* icon) {
  std::string name(FileNameOf(shortcut, "/"));
  if (name.ends_with(Extension())) name.resize(name.size() - Extension().size());
  std::string text = "[Desktop Entry]\nType=Application\nName=" + desktop_entry::EscapeValue(name) +
                     "\nExec=" + desktop_entry::ExecValueFor(target) + "\n";
  if (icon != nullptr) text += "Icon=" + desktop_entry::EscapeValue(*icon) + "\n";

  std::string temporary = shortcut + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Desktops start only entries marked executable.
  const bool written =
      WriteAll(fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())) &&
      fchmod(fd, 0755) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && rename(temporary.c_str(), shortcut.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace launcher::platform::linux_backend
