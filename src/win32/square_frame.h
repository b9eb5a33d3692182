#pragma once

#include <windows.h>

namespace launcher::platform::win32_backend {

// DwmSetWindowAttribute's form, found at run time: systems before Vista have no dwmapi.
using SetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// Windows 11 rounds a window's corners and draws a border around it, over a frame the core
// paints to its edges. The system's DwmSetWindowAttribute, or null where there is none.
SetWindowAttributeFunction SystemSetWindowAttribute();

// Asks for square corners and no border through `set`; a system that knows neither attribute
// refuses them, and the window stays as it is.
void KeepSquareFrame(HWND hwnd, SetWindowAttributeFunction set = SystemSetWindowAttribute());

}  // namespace launcher::platform::win32_backend
