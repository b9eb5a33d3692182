// Reads a message box back through its own window: prints, as UTF-8, the text of the box
// whose caption is the first argument. Exits with 1 when there is no such box.
#include <windows.h>

#include <string>

#include "win32/wide_text.h"

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr wchar_t kDialogClass[] = L"#32770";

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const HWND box = FindWindowW(kDialogClass, argv[1]);
  if (box == nullptr) return 1;
  wchar_t text[4096] = {};
  GetDlgItemTextW(box, kMessageBoxTextId, text, static_cast<int>(std::size(text)));
  const std::string utf8 = launcher::platform::win32_backend::Narrow(text) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written,
            nullptr);
  return 0;
}
