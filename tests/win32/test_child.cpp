// A child program for the process tests: it writes how it was started (priority class, show
// state, arguments) into the file its first argument names, or into "child_report.txt" in its
// working directory when it has none, as the new client the update script starts.
#include <windows.h>

#include <string>

#include "win32/wide_text.h"

int wmain(int argc, wchar_t** argv) {
  using launcher::platform::win32_backend::Narrow;
  STARTUPINFOW startup{};
  GetStartupInfoW(&startup);
  const bool show_given = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
  std::string report = "priority=" + std::to_string(GetPriorityClass(GetCurrentProcess())) + "\n";
  report +=
      "show=" + std::to_string(show_given ? static_cast<int>(startup.wShowWindow) : -1) + "\n";
  for (int i = 2; i < argc; ++i) report += "arg=" + Narrow(argv[i]) + "\n";
  const wchar_t* target = argc > 1 ? argv[1] : L"child_report.txt";
  const HANDLE file =
      CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const bool complete =
      WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr) &&
      written == report.size();
  CloseHandle(file);
  return complete ? 0 : 3;
}
