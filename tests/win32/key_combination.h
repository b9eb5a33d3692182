#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace launcher::testing {

// Presses the keys in order and releases them in reverse, through the system's input queue, as
// a hand on the keyboard would; true when every event went in.
inline bool PressKeyCombination(const std::vector<WORD>& keys) {
  std::vector<INPUT> events;
  for (const WORD key : keys) {
    INPUT down = {};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    events.push_back(down);
  }
  for (size_t i = keys.size(); i-- > 0;) {
    INPUT up = events[i];
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    events.push_back(up);
  }
  return SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT)) == events.size();
}

inline bool PressKeyCombination(std::initializer_list<WORD> keys) {
  return PressKeyCombination(std::vector<WORD>(keys));
}

}  // namespace launcher::testing
