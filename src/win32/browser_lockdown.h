#pragma once

namespace launcher::platform::win32_backend {

// Turns on, for this process and before any WebBrowser control is made, the control's
// restrictions that no game page needs lifted: local-machine content runs locked down and its
// script is blocked, no navigation climbs into a more trusted zone, content is not sniffed into a
// more dangerous type than its server named, no ActiveX control is installed and no mk: resource
// loads.
void LockDownBrowserControl();

}  // namespace launcher::platform::win32_backend
