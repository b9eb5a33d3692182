// Looks at and works the running client's windows from outside, as another program on the
// same desktop would; prints what it finds as UTF-8 lines:
//   windows            one line per visible top-level window of the client:
//                      "HWND PID LEFT TOP RIGHT BOTTOM LAYERED SIZEABLE TITLE"
//   window HWND        "VISIBLE ICONIC OWNER LEFT TOP RIGHT BOTTOM TASKBAR ZOOMED" of any
//                      window of the client's class, TASKBAR 1 when the taskbar lists it,
//                      ZOOMED 1 when the system holds it maximized
//   hidden-windows PID one HWND a line: the client's hidden top-level windows of its class
//   tray-window PID    the hidden window of that process that hears its tray icon (its
//                      other service windows are message-only, which EnumWindows never lists)
//   work-area          "LEFT TOP RIGHT BOTTOM"
//   screen             "WIDTH HEIGHT"
//   hit-test HWND X Y  the window's answer to WM_NCHITTEST at a screen point
//   close HWND         asks the window to close, as its close box would
//   post HWND MESSAGE WPARAM LPARAM   posts a message (numbers in decimal)
//   send HWND MESSAGE WPARAM LPARAM   sends it and prints the answer
//   move HWND X Y      moves the window by program (SetWindowPos)
//   size HWND W H      sizes the window by program (SetWindowPos), as a snap does
//   show HWND COMMAND  ShowWindow with that show command (3 maximizes, as a snap does)
//   moving HWND LEFT TOP RIGHT BOTTOM  offers the rectangle as a drag would (WM_MOVING) and
//                      prints the one the window gives back
//   press HWND KEY...  brings the window forward, then presses the keys together through
//                      the system's input queue: "press HWND alt D", "press HWND F11"
//   click X Y, double-click X Y   the left button at a screen point, through the same queue
//   drag HWND X Y TO_X TO_Y  presses the left button at a point, moves to another and, still
//                      holding it, prints the window's "LEFT TOP RIGHT BOTTOM"; then releases
//   face X Y W H       the screen's pixels in a rectangle, one "RRGGBB" a pixel, a row a line
//   answer CAPTION [ok|cancel]  prints the text of the message box of that caption and clicks
//                      OK (the default) or Cancel
// Exits with 1 when what it was asked about is not there, 2 on a bad command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "key_combination.h"
#include "win32/wide_text.h"

namespace {

using launcher::platform::win32_backend::Narrow;

constexpr wchar_t kClientClass[] = L"LauncherWindow";
constexpr wchar_t kMessageWindowClass[] = L"LauncherMessageWindow";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr int kMessageBoxTextId = 0xFFFF;

void Print(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

std::string Number(long long value) { return std::to_string(value); }
std::string Number(HWND hwnd) {
  return Number(static_cast<long long>(reinterpret_cast<uintptr_t>(hwnd)));
}

std::string Words(std::initializer_list<long long> values) {
  std::string line;
  for (const long long value : values) line += (line.empty() ? "" : " ") + Number(value);
  return line;
}

std::string RectWords(const RECT& rect) {
  return Words({rect.left, rect.top, rect.right, rect.bottom});
}

HWND HandleArgument(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(text, nullptr, 10)));
}

bool HasClass(HWND hwnd, const wchar_t* class_name) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return std::wcscmp(name, class_name) == 0;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

BOOL CALLBACK PrintClientWindow(HWND hwnd, LPARAM) {
  if (!HasClass(hwnd, kClientClass) || !IsWindowVisible(hwnd)) return TRUE;
  RECT rect = {};
  GetWindowRect(hwnd, &rect);
  const LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, static_cast<int>(std::size(title)));
  Print(Number(hwnd) + " " + Number(ProcessOf(hwnd)) + " " + RectWords(rect) + " " +
        Number((ex_style & WS_EX_LAYERED) != 0) + " " + Number((style & WS_THICKFRAME) != 0) + " " +
        Narrow(title));
  return TRUE;
}

// The hidden top-level windows of one class in one process.
struct HiddenSearch {
  const wchar_t* class_name;
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectHidden(HWND hwnd, LPARAM lparam) {
  auto& search = *reinterpret_cast<HiddenSearch*>(lparam);
  if (HasClass(hwnd, search.class_name) && !IsWindowVisible(hwnd) &&
      ProcessOf(hwnd) == search.pid) {
    search.found.push_back(hwnd);
  }
  return TRUE;
}

int PrintHidden(const wchar_t* class_name, DWORD pid) {
  HiddenSearch search = {class_name, pid, {}};
  EnumWindows(&CollectHidden, reinterpret_cast<LPARAM>(&search));
  for (const HWND hwnd : search.found) Print(Number(hwnd));
  return search.found.empty() ? 1 : 0;
}

// Whether the taskbar lists a top-level window: an unowned one unless it is a tool window, or
// any with WS_EX_APPWINDOW.
bool HasTaskbarEntry(HWND hwnd) {
  const LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  if ((ex_style & WS_EX_APPWINDOW) != 0) return true;
  return GetWindow(hwnd, GW_OWNER) == nullptr && (ex_style & WS_EX_TOOLWINDOW) == 0;
}

int PrintWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return 1;
  RECT rect = {};
  GetWindowRect(hwnd, &rect);
  Print(Number(IsWindowVisible(hwnd) != FALSE) + " " + Number(IsIconic(hwnd) != FALSE) + " " +
        Number(GetWindow(hwnd, GW_OWNER)) + " " + RectWords(rect) + " " +
        Number(HasTaskbarEntry(hwnd)) + " " + Number(IsZoomed(hwnd) != FALSE));
  return 0;
}

int Click(int x, int y, int times) {
  if (!SetCursorPos(x, y)) return 1;
  std::vector<INPUT> clicks;
  for (int i = 0; i < times; ++i) {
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

bool SendMouse(DWORD flags, int x = 0, int y = 0) {
  INPUT event = {};
  event.type = INPUT_MOUSE;
  event.mi.dwFlags = flags;
  if ((flags & MOUSEEVENTF_MOVE) != 0) {
    // Absolute positions are in 65536ths of the desktop across every monitor (without
    // MOUSEEVENTF_VIRTUALDESK, of the primary monitor alone).
    event.mi.dx = MulDiv(x - GetSystemMetrics(SM_XVIRTUALSCREEN), 65536,
                         GetSystemMetrics(SM_CXVIRTUALSCREEN));
    event.mi.dy = MulDiv(y - GetSystemMetrics(SM_YVIRTUALSCREEN), 65536,
                         GetSystemMetrics(SM_CYVIRTUALSCREEN));
    event.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  }
  return SendInput(1, &event, sizeof(event)) == 1;
}

// In steps, with pauses, as a hand would: the system's move loop runs on the window's thread.
int Drag(HWND hwnd, POINT from, POINT to) {
  constexpr int kSteps = 10;
  if (!SendMouse(MOUSEEVENTF_MOVE, from.x, from.y) || !SendMouse(MOUSEEVENTF_LEFTDOWN)) return 1;
  Sleep(300);
  for (int step = 1; step <= kSteps; ++step) {
    SendMouse(MOUSEEVENTF_MOVE, from.x + (to.x - from.x) * step / kSteps,
              from.y + (to.y - from.y) * step / kSteps);
    Sleep(50);
  }
  Sleep(500);
  RECT held = {};
  GetWindowRect(hwnd, &held);
  Print(RectWords(held));
  return SendMouse(MOUSEEVENTF_LEFTUP) ? 0 : 1;
}

// "alt", "ctrl", "shift", "F1".."F12" or one letter or digit; 0 for anything else.
WORD VirtualKey(const std::wstring& name) {
  if (name == L"alt") return VK_MENU;
  if (name == L"ctrl") return VK_CONTROL;
  if (name == L"shift") return VK_SHIFT;
  if (name.size() > 1 && name[0] == L'F') {
    const int number = _wtoi(name.c_str() + 1);
    return number >= 1 && number <= 12 ? static_cast<WORD>(VK_F1 + number - 1) : 0;
  }
  if (name.size() == 1 && (iswupper(name[0]) || iswdigit(name[0]))) return name[0];
  return 0;
}

int Press(HWND target, int count, wchar_t** names) {
  std::vector<WORD> keys;
  for (int i = 0; i < count; ++i) {
    const WORD key = VirtualKey(names[i]);
    if (key == 0) return 2;
    keys.push_back(key);
  }
  if (IsWindow(target)) SetForegroundWindow(target);
  return launcher::testing::PressKeyCombination(keys) ? 0 : 1;
}

int PrintFace(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return 2;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1;
  for (int row = 0; row < height; ++row) {
    std::string line;
    for (int column = 0; column < width; ++column) {
      const COLORREF colour = GetPixel(screen, x + column, y + row);
      char hex[8] = {};
      std::snprintf(hex, sizeof(hex), "%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                    GetBValue(colour));
      line += hex;
    }
    Print(line);
  }
  ReleaseDC(nullptr, screen);
  return 0;
}

int Answer(const wchar_t* caption, int button) {
  const HWND box = FindWindowW(kDialogClass, caption);
  if (box == nullptr) return 1;
  // A box that is still being made has neither its text nor its buttons yet.
  const HWND answer = GetDlgItem(box, button);
  wchar_t text[4096] = {};
  GetDlgItemTextW(box, kMessageBoxTextId, text, static_cast<int>(std::size(text)));
  if (answer == nullptr || text[0] == L'\0') return 1;
  Print(Narrow(text));
  PostMessageW(answer, BM_CLICK, 0, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Screen pixels, whatever the display's DPI: the system would scale an unaware program's.
  SetProcessDPIAware();
  const std::wstring command = argc > 1 ? argv[1] : L"";
  const auto number = [&](int index) { return _wtoi(argv[index]); };
  if (command == L"windows" && argc == 2) {
    EnumWindows(&PrintClientWindow, 0);
    return 0;
  }
  if (command == L"work-area" && argc == 2) {
    RECT area = {};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return 1;
    Print(RectWords(area));
    return 0;
  }
  if (command == L"screen" && argc == 2) {
    Print(Words({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    return 0;
  }
  if (command == L"hidden-windows" && argc == 3) {
    return PrintHidden(kClientClass, static_cast<DWORD>(number(2)));
  }
  if (command == L"tray-window" && argc == 3) {
    return PrintHidden(kMessageWindowClass, static_cast<DWORD>(number(2)));
  }
  if (command == L"click" && argc == 4) return Click(number(2), number(3), 1);
  if (command == L"double-click" && argc == 4) return Click(number(2), number(3), 2);
  if (command == L"face" && argc == 6) return PrintFace(number(2), number(3), number(4), number(5));
  if (command == L"answer" && (argc == 3 || argc == 4)) {
    const std::wstring choice = argc == 4 ? argv[3] : L"ok";
    if (choice != L"ok" && choice != L"cancel") return 2;
    return Answer(argv[2], choice == L"ok" ? IDOK : IDCANCEL);
  }
  const HWND hwnd = argc > 2 ? HandleArgument(argv[2]) : nullptr;
  if (command == L"press" && argc > 3) return Press(hwnd, argc - 3, argv + 3);
  if (!IsWindow(hwnd)) return argc > 2 ? 1 : 2;
  if (command == L"window" && argc == 3) return PrintWindow(hwnd);
  if (command == L"close" && argc == 3) return PostMessageW(hwnd, WM_CLOSE, 0, 0) ? 0 : 1;
  if ((command == L"post" || command == L"send") && argc == 6) {
    const auto message = static_cast<UINT>(number(3));
    const auto wparam = static_cast<WPARAM>(std::wcstoll(argv[4], nullptr, 10));
    const auto lparam = static_cast<LPARAM>(std::wcstoll(argv[5], nullptr, 10));
    if (command == L"post") return PostMessageW(hwnd, message, wparam, lparam) ? 0 : 1;
    Print(Number(SendMessageW(hwnd, message, wparam, lparam)));
    return 0;
  }
  if (command == L"hit-test" && argc == 5) {
    Print(Number(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(number(3), number(4)))));
    return 0;
  }
  if (command == L"move" && argc == 5) {
    return SetWindowPos(hwnd, nullptr, number(3), number(4), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == L"size" && argc == 5) {
    return SetWindowPos(hwnd, nullptr, 0, 0, number(3), number(4),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == L"show" && argc == 4) {
    ShowWindow(hwnd, number(3));
    return 0;
  }
  if (command == L"drag" && argc == 7) {
    return Drag(hwnd, {number(3), number(4)}, {number(5), number(6)});
  }
  if (command == L"moving" && argc == 7) {
    RECT proposed = {number(3), number(4), number(5), number(6)};
    SendMessageW(hwnd, WM_MOVING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&proposed));
    Print(RectWords(proposed));
    return 0;
  }
  return 2;
}
