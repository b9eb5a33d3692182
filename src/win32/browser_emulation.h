#pragma once

namespace launcher::platform::win32_backend {

// Asks, once per process and before the first WebBrowser control is made, that the controls of
// this executable render in the newest engine installed rather than in the old compatibility
// mode that embedded controls get by default. Per user, so no rights are needed.
void UseNewestBrowserEngine();

}  // namespace launcher::platform::win32_backend
