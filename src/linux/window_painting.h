#pragma once

#include <cairo.h>

#include "platform/window.h"

namespace launcher::platform::linux_backend {

// One exposure of a window's client area, as the Linux client paints it on the screen and the
// publisher's preview into a picture: the skin picture (a skinned window without one is
// transparent, a painted window black), then the core's painting, clipped to `clip`.
void PaintWindowContent(cairo_t* cairo, cairo_surface_t* skin, WindowKind kind,
                        WindowEvents& events, const Rect& clip);

// The colours of the system's scheme the skinned controls fall back to on Linux.
Colour LinuxSystemColour(SystemColour colour);

}  // namespace launcher::platform::linux_backend
