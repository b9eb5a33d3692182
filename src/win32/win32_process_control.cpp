#include "win32/win32_process_control.h"

#include <windows.h>

#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

bool Win32ProcessControl::Start(const CommandLine& command, const StartOptions& options) {
  if (command.program.empty()) return false;
  std::optional<std::wstring> text = Widen(command.ToWindowsCommandLine());
  if (!text) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (options.hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  const DWORD flags = options.idle_priority ? IDLE_PRIORITY_CLASS : 0;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a buffer of its own.
  if (!CreateProcessW(nullptr, text->data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

void Win32ProcessControl::Exit(int code) {
  // ExitProcess ends the other threads before anything is torn down, where exit() would run
  // the destructors of static objects that the user-interface thread may still be using.
  ExitProcess(static_cast<UINT>(code));
}

void Win32ProcessControl::StartDetachedThread(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the work is skipped, as a failed background step is silent.
  }
}

uint32_t Win32ProcessControl::TickCount() { return GetTickCount(); }

}  // namespace launcher::platform::win32_backend
