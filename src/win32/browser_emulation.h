#pragma once

#include <windows.h>

namespace launcher::platform::win32_backend {

// Sets one of the browser control's feature controls for this executable, per user (no rights
// needed), where the engine reads it when it loads into the process.
void SetFeatureControlForThisProgram(const wchar_t* feature, DWORD value);

// Asks, once per process and before the first WebBrowser control is made, that the controls of
// this executable render in the newest engine installed rather than in the old compatibility
// mode that embedded controls get by default.
void UseNewestBrowserEngine();

}  // namespace launcher::platform::win32_backend
