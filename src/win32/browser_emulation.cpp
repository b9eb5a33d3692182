/*
 * Writes per-user registry values, named after the running executable, under Internet Explorer's
 * feature-control keys. A failure at any step leaves the setting unwritten and is not reported to
 * the caller.
 */
#include "win32/browser_emulation.h"

#include <windows.h>

#include <string>

namespace launcher::platform::win32_backend {

namespace {

constexpr wchar_t kFeatureControlKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
// Internet Explorer 11 in edge mode, whatever the page's doctype says.
constexpr DWORD kNewestEngine = 11001;

std::wstring ExecutableFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the path was cut off: with room for 260 characters,
    // a return of 260 doubles the buffer to 520 and asks again.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SetFeatureControlForThisProgram(const wchar_t* feature, DWORD value) {
  const std::wstring name = ExecutableFileName();
  if (name.empty()) return;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kFeatureControlKey) + feature).c_str(), 0,
                      nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
  RegCloseKey(key);
}

void UseNewestBrowserEngine() {
  static bool done = false;
  if (done) return;
  // Set before the write, so a failed write is not tried again in this process.
  done = true;
  SetFeatureControlForThisProgram(L"FEATURE_BROWSER_EMULATION", kNewestEngine);
}

}  // namespace launcher::platform::win32_backend
