#pragma once

#include <optional>
#include <string>

#include "platform/services.h"

namespace launcher {

// Most shortcut files of a folder that are examined for a shortcut to the executable.
inline constexpr size_t kShortcutScanLimit = 1000;

// True when one of the first kShortcutScanLimit shortcut files listed in `directory` stores
// exactly `target` (byte for byte, letter case included). Unreadable files point nowhere.
bool FindShortcutTo(platform::Shortcuts& shortcuts, const std::string& target,
                    const std::string& directory);

// The target stored in a shortcut file, unresolved; nothing when the file cannot be read.
std::optional<std::string> ResolveShortcutTarget(platform::Shortcuts& shortcuts,
                                                 const std::string& shortcut);

// Writes (or replaces) a shortcut holding only its target and, when given, its icon. A
// failure leaves the desktop as it was and is not reported.
void CreateShortcut(platform::Shortcuts& shortcuts, const std::string& target,
                    const std::string& shortcut, const std::string* icon);

// The title as a file name: every character a file name cannot hold on either platform (path
// separators and : * ? " < > | and control characters) becomes '_', so a title can never
// name a file outside the desktop.
std::string ShortcutFileTitle(const std::string& title);

// The start-up step: unless the process runs in the desktop folder itself, makes sure the
// desktop holds a shortcut to the running executable, written under the title when missing.
void EnsureDesktopShortcut(platform::Services& services, const std::string& start_directory,
                           const std::string& title);

}  // namespace launcher
