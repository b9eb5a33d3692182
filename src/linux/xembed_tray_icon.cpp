/*
 * Docks an icon in the XEmbed system tray and reports clicks on it. AddXEmbedTrayIcon first asks
 * the X server whether a tray manager owns the screen's selection, then wraps a GtkStatusIcon in
 * an XEmbedTrayIcon. A button release reaches Released, which posts to click_ instead of running
 * the callback itself.
 */
#include "linux/xembed_tray_icon.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <utility>

#include "linux/client_icon.h"
#include "linux/gtk_support.h"
#include "linux/tray_click.h"

namespace launcher::platform::linux_backend {
namespace {

constexpr guint kLeftButton = 1;
constexpr guint kRightButton = 3;

bool TrayManagerRuns() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  const int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(display));
  // Each X screen has its own tray selection; for screen 0 the name is _NET_SYSTEM_TRAY_S0.
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  return XGetSelectionOwner(gdk_x11_display_get_xdisplay(display),
                            gdk_x11_get_xatom_by_name_for_display(display, selection.c_str())) !=
         None;
}

// GtkStatusIcon is the XEmbed tray icon GTK 3 still has; it is deprecated only in favour of
// StatusNotifier items, which are used wherever a host for them runs.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

class XEmbedTrayIcon final : public TrayIcon {
 public:
  XEmbedTrayIcon(GdkPixbuf* icon, const std::string& tip, std::function<void()> clicked)
      : status_icon_(gtk_status_icon_new_from_pixbuf(icon)), click_(std::move(clicked)) {
    // GTK expects UTF-8 in both the tooltip and the title, so the tip goes through ValidUtf8
    // first.
    const std::string text = ValidUtf8(tip);
    gtk_status_icon_set_tooltip_text(status_icon_, text.c_str());
    gtk_status_icon_set_title(status_icon_, text.c_str());
    g_signal_connect(status_icon_, "button-release-event", G_CALLBACK(&XEmbedTrayIcon::Released),
                     this);
  }

  ~XEmbedTrayIcon() override {
    // The handler holds a bare pointer to this object, so it is disconnected before anything else,
    // in case the status icon lives on through another reference.
    g_signal_handlers_disconnect_by_data(status_icon_, this);
    gtk_status_icon_set_visible(status_icon_, FALSE);
    g_object_unref(status_icon_);
  }
  XEmbedTrayIcon(const XEmbedTrayIcon&) = delete;
  XEmbedTrayIcon& operator=(const XEmbedTrayIcon&) = delete;

 private:
  // The second release of a double click finds the first one's answer already posted.
  static gboolean Released(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    // FALSE leaves the other buttons, such as the middle one, to further handlers.
    if (event->button != kLeftButton && event->button != kRightButton) return FALSE;
    static_cast<XEmbedTrayIcon*>(self)->click_.Post();
    return TRUE;
  }

  GtkStatusIcon* status_icon_;
  TrayClick click_;
};

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

std::unique_ptr<TrayIcon> AddXEmbedTrayIcon(const std::string& tip, std::function<void()> clicked) {
  if (!TrayManagerRuns()) return nullptr;
  GdkPixbuf* icon = NewClientIcon();
  if (icon == nullptr) return nullptr;
  auto tray_icon = std::make_unique<XEmbedTrayIcon>(icon, tip, std::move(clicked));
  // The status icon holds its own reference to the pixbuf, so the one from NewClientIcon is given
  // up here.
  g_object_unref(icon);
  return tray_icon;
}

}  // namespace launcher::platform::linux_backend
