/*
 * Decodes the icon embedded in the program into a GdkPixbuf, feeding the whole file to a
 * gdk-pixbuf loader in one write.
 */
#include "linux/client_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>

namespace launcher::embedded {
extern const unsigned char client_icon_ico[];
extern const size_t client_icon_ico_size;
}  // namespace launcher::embedded

namespace launcher::platform::linux_backend {

GdkPixbuf* NewClientIcon() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
  if (loader == nullptr) return nullptr;
  const bool written = gdk_pixbuf_loader_write(loader, embedded::client_icon_ico,
                                               embedded::client_icon_ico_size, nullptr) != 0;
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != 0;
  GdkPixbuf* icon = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader owns the pixbuf it returns, so the caller's reference has to be taken before the
  // loader is released; in the other order the icon could be freed first.
  if (icon != nullptr) g_object_ref(icon);
  g_object_unref(loader);
  return icon;
}

}  // namespace launcher::platform::linux_backend
