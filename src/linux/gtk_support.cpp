#include "linux/gtk_support.h"

#include <gtk/gtk.h>

#include <mutex>

#include "linux/gpu_presence.h"

namespace launcher::platform::linux_backend {

namespace {

constexpr char kGdkGlVariable[] = "GDK_GL";

// Without a GPU, GDK would load Mesa's software GL (and LLVM with it) while it opens the
// display, for GL none of our windows uses: that would hold back the launcher's first frame.
// The setting is GDK's own, read as GTK starts, and goes again afterwards, so that nothing the
// client starts (the player's browser) inherits it.
bool DisableGdkGlWithoutAGpu() {
  if (MachineHasGpu() || g_getenv(kGdkGlVariable) != nullptr) return false;
  return g_setenv(kGdkGlVariable, "disable", FALSE) != FALSE;
}

}  // namespace

bool InitGtkOnX11() {
  static std::once_flag once;
  static bool available = false;
  std::call_once(once, [] {
    gdk_set_allowed_backends("x11");
    const bool gl_disabled = DisableGdkGlWithoutAGpu();
    available = gtk_init_check(nullptr, nullptr) != FALSE;
    if (gl_disabled) g_unsetenv(kGdkGlVariable);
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
  // Without a display (the publisher's preview) there is no screen and no settings: GTK's own
  // default font stands for all three.
  if (kind == FontKind::kDeviceDefault && gdk_screen_get_default() != nullptr) {
    PangoContext* context = gdk_pango_context_get();
    PangoFontDescription* font =
        pango_font_description_copy(pango_context_get_font_description(context));
    g_object_unref(context);
    return font;
  }
  gchar* name = nullptr;
  if (GtkSettings* settings = gtk_settings_get_default()) {
    g_object_get(settings, "gtk-font-name", &name, nullptr);
  }
  PangoFontDescription* font =
      pango_font_description_from_string(name != nullptr ? name : "Sans 10");
  g_free(name);
  if (kind == FontKind::kBoldGui) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  return font;
}

// A full-width ideograph is the widest character of the fonts the game's texts use.
int32_t MaxCharWidthIn(PangoContext* context, FontKind font) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = NewSystemFont(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, "汉", -1);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width;
}

}  // namespace launcher::platform::linux_backend
