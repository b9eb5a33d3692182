#pragma once

#include <pango/pango.h>

#include <string>
#include <string_view>

#include "platform/painter.h"

namespace launcher::platform::linux_backend {

// Starts GTK once for the process, on X11 even under a Wayland session: a skinned window's
// placement, its input shape and a global key grab exist only there (XWayland serves them).
// False when there is no X display to talk to.
bool InitGtkOnX11();

// GTK and Pango take UTF-8 only; a stray byte becomes U+FFFD instead of a warning.
std::string ValidUtf8(std::string_view text);

// The desktop's user-interface font (bold for kBoldGui); the caller frees it.
PangoFontDescription* NewSystemFont(FontKind kind);

// The widest character of that font, in pixels, laid out in `context`.
int32_t MaxCharWidthIn(PangoContext* context, FontKind font);

}  // namespace launcher::platform::linux_backend
