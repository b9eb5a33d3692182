#include "linux/gtk_support.h"

#include <gtk/gtk.h>

#include <mutex>

namespace launcher::platform::linux_backend {

bool InitGtkOnX11() {
  static std::once_flag once;
  static bool available = false;
  std::call_once(once, [] {
    gdk_set_allowed_backends("x11");
    available = gtk_init_check(nullptr, nullptr) != FALSE;
  });
  return available;
}

std::string ValidUtf8(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result = valid;
  g_free(valid);
  return result;
}

PangoFontDescription* NewSystemFont(FontKind kind) {
  if (kind == FontKind::kDeviceDefault) {
    PangoContext* context = gdk_pango_context_get();
    PangoFontDescription* font =
        pango_font_description_copy(pango_context_get_font_description(context));
    g_object_unref(context);
    return font;
  }
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  PangoFontDescription* font =
      pango_font_description_from_string(name != nullptr ? name : "Sans 9");
  g_free(name);
  if (kind == FontKind::kBoldGui) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  return font;
}

}  // namespace launcher::platform::linux_backend
