#pragma once

#include <windows.h>

#include <functional>

namespace launcher::testing {

// The pointer pressed, moved and released by the system's input, as a player's hand would.
inline void SendPointer(POINT at, DWORD buttons) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  SendInput(1, &input, sizeof(input));
  Sleep(50);
}

// Runs the loop until `done` holds or the time is up.
inline void PumpUntil(const std::function<bool()>& done, DWORD time_out_ms = 5000) {
  const DWORD start = GetTickCount();
  MSG message = {};
  while (!done() && GetTickCount() - start < time_out_ms) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

}  // namespace launcher::testing
