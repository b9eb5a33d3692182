#include "linux/status_notifier_tray_icon.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>
#include <utility>

#include "linux/client_icon.h"
#include "linux/gtk_support.h"
#include "linux/tray_click.h"

namespace launcher::platform::linux_backend {
namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kIconName[] = "launcher-tray";
constexpr int kBusTimeoutMs = 2000;

// The session bus, kept open once reached. Each item's libraries take the process's shared
// connection and drop it again; were the last of them to close it while the next item already
// asks for it, that item would be left holding a finalized connection.
GDBusConnection* SessionBus() {
  static GDBusConnection* bus = nullptr;
  if (bus == nullptr) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  return bus;
}

// Without a host the watcher would take the item and nobody would show it.
bool HostRegistered() {
  GDBusConnection* bus = SessionBus();
  if (bus == nullptr) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) return false;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool registered =
      g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value) != 0;
  g_variant_unref(value);
  g_variant_unref(reply);
  return registered;
}

// Hosts take an item's icon by name from a folder the item names: the client's icon is
// written there as a PNG for the life of the item.
class IconFolder {
 public:
  IconFolder() : path_(g_dir_make_tmp("launcher-tray-XXXXXX", nullptr)) {}
  ~IconFolder() {
    if (path_ == nullptr) return;
    g_unlink(File().c_str());
    g_rmdir(path_);
    g_free(path_);
  }
  IconFolder(const IconFolder&) = delete;
  IconFolder& operator=(const IconFolder&) = delete;

  bool Write() {
    if (path_ == nullptr) return false;
    GdkPixbuf* icon = NewClientIcon();
    if (icon == nullptr) return false;
    const bool saved = gdk_pixbuf_save(icon, File().c_str(), "png", nullptr, nullptr) != 0;
    g_object_unref(icon);
    return saved;
  }
  const char* path() const { return path_; }

 private:
  std::string File() const { return std::string(path_) + "/" + kIconName + ".png"; }

  gchar* path_;
};

class StatusNotifierItem final : public TrayIcon {
 public:
  StatusNotifierItem(std::unique_ptr<IconFolder> folder, const std::string& tip,
                     std::function<void()> clicked)
      : folder_(std::move(folder)), click_(std::move(clicked)) {
    const char* id = g_get_prgname() != nullptr ? g_get_prgname() : kIconName;
    indicator_ = app_indicator_new_with_path(
        id, kIconName, APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder_->path());
    const std::string text = ValidUtf8(tip);
    app_indicator_set_title(indicator_, text.c_str());
    menu_ = GTK_MENU(g_object_ref_sink(gtk_menu_new()));
    show_ = gtk_menu_item_new_with_label(text.c_str());
    g_signal_connect(show_, "activate", G_CALLBACK(&StatusNotifierItem::Activated), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), show_);
    gtk_widget_show(show_);
    app_indicator_set_menu(indicator_, menu_);
    app_indicator_set_secondary_activate_target(indicator_, show_);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }

  // Passive first: hosts drop the item at once instead of when the bus connection ends.
  ~StatusNotifierItem() override {
    g_signal_handlers_disconnect_by_data(show_, this);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
    gtk_widget_destroy(GTK_WIDGET(menu_));
    g_object_unref(menu_);
  }
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

 private:
  static void Activated(GtkMenuItem*, gpointer self) {
    static_cast<StatusNotifierItem*>(self)->click_.Post();
  }

  std::unique_ptr<IconFolder> folder_;
  TrayClick click_;
  AppIndicator* indicator_ = nullptr;
  GtkMenu* menu_ = nullptr;
  GtkWidget* show_ = nullptr;  // the menu's
};

}  // namespace

std::unique_ptr<TrayIcon> AddStatusNotifierItem(const std::string& tip,
                                                std::function<void()> clicked) {
  if (!HostRegistered()) return nullptr;
  auto folder = std::make_unique<IconFolder>();
  if (!folder->Write()) return nullptr;
  return std::make_unique<StatusNotifierItem>(std::move(folder), tip, std::move(clicked));
}

}  // namespace launcher::platform::linux_backend
