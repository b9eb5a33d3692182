#pragma once

#include <string>

namespace launcher::platform::linux_backend {

// True for an absolute http or https address naming a host.
bool IsWebAddress(const std::string& address);

// Hands a web address to the desktop's browser through xdg-open, found on PATH and started
// without a shell with the address as its one argument. False when the address is not a web
// address or xdg-open cannot be started; what the browser does next is not waited for.
bool OpenWithXdgOpen(const std::string& address);

}  // namespace launcher::platform::linux_backend
