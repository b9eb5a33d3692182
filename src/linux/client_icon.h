#pragma once

typedef struct _GdkPixbuf GdkPixbuf;

namespace launcher::platform::linux_backend {

// The client's own icon, the one the Windows build carries as its icon resource, at its
// largest size; the caller owns the reference. Nothing when it cannot be decoded.
GdkPixbuf* NewClientIcon();

}  // namespace launcher::platform::linux_backend
