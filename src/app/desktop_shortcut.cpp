/*
 * Gives the desktop a shortcut to the running executable when it has none. The desktop's shortcuts
 * are scanned for one with this target, and only without a match is the title turned into a file
 * name and a new shortcut written. No state is kept between calls.
 */
#include "app/desktop_shortcut.h"

#include <algorithm>
#include <string_view>

namespace launcher {

bool FindShortcutTo(platform::Shortcuts& shortcuts, const std::string& target,
                    const std::string& directory) {
  const std::vector<std::string> files = shortcuts.List(directory, kShortcutScanLimit);
  return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    // An unreadable file gives an empty optional, which equals no string, so it never matches.
    return ResolveShortcutTarget(shortcuts, file) == target;
  });
}

std::optional<std::string> ResolveShortcutTarget(platform::Shortcuts& shortcuts,
                                                 const std::string& shortcut) {
  return shortcuts.ResolveTarget(shortcut);
}

void CreateShortcut(platform::Shortcuts& shortcuts, const std::string& target,
                    const std::string& shortcut, const std::string* icon) {
  shortcuts.Create(target, shortcut, icon);
}

std::string ShortcutFileTitle(const std::string& title) {
  constexpr std::string_view kForbidden = "/\\:*?\"<>|";
  std::string name = title;
  for (char& c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the cast
    // keeps UTF-8 titles intact. "A/B: C" becomes "A_B_ C".
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kForbidden.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

void EnsureDesktopShortcut(platform::Services& services, const std::string& start_directory,
                           const std::string& title) {
  const std::optional<std::string> desktop = services.shortcuts.DesktopDirectory();
  if (!desktop || *desktop == start_directory) return;
  const std::string executable = services.files.ExecutablePath();
  // The match is on the target, so a shortcut under another name still counts.
  if (FindShortcutTo(services.shortcuts, executable, *desktop)) return;
  const std::string shortcut =
      services.files.Join(*desktop, ShortcutFileTitle(title) + services.shortcuts.Extension());
  CreateShortcut(services.shortcuts, executable, shortcut, nullptr);
}

}  // namespace launcher
