// Looks at and works the running client's windows from outside, as another program on the
// same desktop would; prints what it finds as UTF-8 lines:
//   windows          one line per visible top-level window of the client:
//                    "HWND PID LEFT TOP RIGHT BOTTOM LAYERED SIZEABLE TITLE"
//   work-area        "LEFT TOP RIGHT BOTTOM"
//   hit-test HWND X Y  the window's answer to WM_NCHITTEST at a screen point
//   close HWND       asks the window to close, as its close box would
//   press-alt-d      Alt+D on the keyboard, through the system's input queue
//   double-click X Y the left button clicked twice at a screen point, through the same queue
//   answer CAPTION   prints the text of the message box of that caption and clicks its OK
// Exits with 1 when what it was asked about is not there, 2 on a bad command line.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "key_combination.h"
#include "win32/wide_text.h"

namespace {

using launcher::platform::win32_backend::Narrow;

constexpr wchar_t kClientClass[] = L"LauncherWindow";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr int kMessageBoxTextId = 0xFFFF;

void Print(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

std::string Number(long long value) { return std::to_string(value); }

BOOL CALLBACK PrintClientWindow(HWND hwnd, LPARAM) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  if (std::wcscmp(name, kClientClass) != 0 || !IsWindowVisible(hwnd)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  RECT rect = {};
  GetWindowRect(hwnd, &rect);
  const LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, static_cast<int>(std::size(title)));
  Print(Number(reinterpret_cast<uintptr_t>(hwnd)) + " " + Number(pid) + " " + Number(rect.left) +
        " " + Number(rect.top) + " " + Number(rect.right) + " " + Number(rect.bottom) + " " +
        Number((ex_style & WS_EX_LAYERED) != 0) + " " + Number((style & WS_THICKFRAME) != 0) + " " +
        Narrow(title));
  return TRUE;
}

int DoubleClick(int x, int y) {
  if (!SetCursorPos(x, y)) return 1;
  std::vector<INPUT> clicks;
  for (int i = 0; i < 2; ++i) {
    for (const DWORD button : {DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
      INPUT click = {};
      click.type = INPUT_MOUSE;
      click.mi.dwFlags = button;
      clicks.push_back(click);
    }
  }
  return SendInput(static_cast<UINT>(clicks.size()), clicks.data(), sizeof(INPUT)) == clicks.size()
             ? 0
             : 1;
}

int Answer(const wchar_t* caption) {
  const HWND box = FindWindowW(kDialogClass, caption);
  if (box == nullptr) return 1;
  wchar_t text[4096] = {};
  GetDlgItemTextW(box, kMessageBoxTextId, text, static_cast<int>(std::size(text)));
  Print(Narrow(text));
  const HWND ok = GetDlgItem(box, IDOK);
  if (ok == nullptr) return 1;
  PostMessageW(ok, BM_CLICK, 0, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"windows" && argc == 2) {
    EnumWindows(&PrintClientWindow, 0);
    return 0;
  }
  if (command == L"work-area" && argc == 2) {
    RECT area = {};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return 1;
    Print(Number(area.left) + " " + Number(area.top) + " " + Number(area.right) + " " +
          Number(area.bottom));
    return 0;
  }
  const auto hwnd =
      argc > 2 ? reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[2], nullptr, 10)))
               : nullptr;
  if (command == L"close" && argc == 3) {
    return IsWindow(hwnd) && PostMessageW(hwnd, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == L"hit-test" && argc == 5) {
    if (!IsWindow(hwnd)) return 1;
    const int x = _wtoi(argv[3]);
    const int y = _wtoi(argv[4]);
    Print(Number(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y))));
    return 0;
  }
  if (command == L"press-alt-d" && argc == 2) {
    return launcher::testing::PressKeyCombination({VK_MENU, 'D'}) ? 0 : 1;
  }
  if (command == L"double-click" && argc == 4) return DoubleClick(_wtoi(argv[2]), _wtoi(argv[3]));
  if (command == L"answer" && argc == 3) return Answer(argv[2]);
  return 2;
}
