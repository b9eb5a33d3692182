/*
 * Lists, reads and writes shortcut files, converting between the callers' narrow text and the wide
 * text of Windows at each call. Reading and writing both build one COM object seen through two
 * interfaces: one holds the target and icon, the other moves them from or to disk. Listing is a
 * plain directory search and needs no COM. A failing step ends the call with an empty result or
 * false.
 */
#include "win32/shell_link_shortcuts.h"

// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "win32/com_apartment.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

using Microsoft::WRL::ComPtr;

// Two interfaces of the same object: what `file` loads is what `link` then reads, and what `link`
// is given is what `file` saves.
struct ShellLink {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
};

// Gives both interfaces or nothing, so callers check only the optional.
std::optional<ShellLink> CreateShellLink() {
  ShellLink shell_link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&shell_link.link))) ||
      FAILED(shell_link.link.As(&shell_link.file))) {
    return std::nullopt;
  }
  return shell_link;
}

// Closes a FindFirstFileW search when the scope ends.
class FileSearch {
 public:
  FileSearch(const std::wstring& pattern, WIN32_FIND_DATAW& entry)
      : handle_(FindFirstFileW(pattern.c_str(), &entry)) {}
  ~FileSearch() {
    // A search that matched nothing holds INVALID_HANDLE_VALUE, which must not be closed.
    if (found_any()) FindClose(handle_);
  }
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  bool found_any() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAW& entry) { return FindNextFileW(handle_, &entry) != 0; }

 private:
  HANDLE handle_;
};

}  // namespace

std::optional<std::string> ShellLinkShortcuts::DesktopDirectory() {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return std::nullopt;
  return Narrow(path);
}

std::vector<std::string> ShellLinkShortcuts::List(const std::string& directory, size_t limit) {
  std::vector<std::string> shortcuts;
  // With ".lnk" as the extension, "C:\Games" gives the pattern "C:\Games\*.lnk".
  const std::optional<std::wstring> pattern = Widen(directory + "\\*" + Extension());
  if (!pattern || limit == 0) return shortcuts;
  WIN32_FIND_DATAW entry{};
  FileSearch search(*pattern, entry);
  if (!search.found_any()) return shortcuts;
  // Opening the search already filled `entry`, so it is stored before the first Next. The limit is
  // tested first: at a limit of 1 no second entry is fetched.
  do {
    shortcuts.push_back(directory + "\\" + Narrow(entry.cFileName));
  } while (shortcuts.size() < limit && search.Next(entry));
  return shortcuts;
}

std::optional<std::string> ShellLinkShortcuts::ResolveTarget(const std::string& shortcut) {
  const std::optional<std::wstring> path = Widen(shortcut);
  // Declared before the link object so that it is destroyed after it: the interfaces are released
  // first.
  const ComApartment apartment;
  if (!path || !apartment.usable()) return std::nullopt;
  const std::optional<ShellLink> shell_link = CreateShellLink();
  if (!shell_link || FAILED(shell_link->file->Load(path->c_str(), STGM_READ))) {
    return std::nullopt;
  }
  // The stored target, read unchanged: the link is not resolved.
  wchar_t target[MAX_PATH] = {};
  WIN32_FIND_DATAW scratch{};
  // A link without a path answers S_FALSE, which is no failure: the result is then empty text, not
  // nullopt.
  if (FAILED(shell_link->link->GetPath(target, MAX_PATH, &scratch, 0))) return std::nullopt;
  return Narrow(target);
}

bool ShellLinkShortcuts::Create(const std::string& target, const std::string& shortcut,
                                const std::string* icon) {
  const std::optional<std::wstring> wide_target = Widen(target);
  const std::optional<std::wstring> wide_shortcut = Widen(shortcut);
  const std::optional<std::wstring> wide_icon = icon != nullptr ? Widen(*icon) : std::nullopt;
  // An empty `wide_icon` means either that no icon was asked for or that its path could not be
  // converted; only the second fails.
  if (!wide_target || !wide_shortcut || (icon != nullptr && !wide_icon)) return false;
  const ComApartment apartment;
  if (!apartment.usable()) return false;
  const std::optional<ShellLink> shell_link = CreateShellLink();
  if (!shell_link || FAILED(shell_link->link->SetPath(wide_target->c_str()))) return false;
  if (wide_icon && FAILED(shell_link->link->SetIconLocation(wide_icon->c_str(), 0))) return false;
  return SUCCEEDED(shell_link->file->Save(wide_shortcut->c_str(), FALSE));
}

}  // namespace launcher::platform::win32_backend
