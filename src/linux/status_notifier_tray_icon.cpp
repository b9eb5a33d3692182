#include "linux/status_notifier_tray_icon.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <map>
#include <string>
#include <utility>

#include "linux/client_icon.h"
#include "linux/gtk_support.h"
#include "linux/tray_click.h"

namespace launcher::platform::linux_backend {
namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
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

// libayatana-appindicator answers a host's Activate (what most hosts send for a left click)
// with a warning only. The call is taken off the bus before it gets there, answered, and handed
// to the item on the user-interface thread. Filters run on the bus's own thread, and may run
// once more after their removal, so they carry the item's number, never the item.
class ActivateFilter {
 public:
  explicit ActivateFilter(std::function<void()> activated)
      : number_(++last_number_), activated_(std::move(activated)) {
    Live()[number_] = this;
    filter_ = g_dbus_connection_add_filter(SessionBus(), &ActivateFilter::Filter,
                                           GUINT_TO_POINTER(number_), nullptr);
  }
  ~ActivateFilter() {
    g_dbus_connection_remove_filter(SessionBus(), filter_);
    Live().erase(number_);
  }
  ActivateFilter(const ActivateFilter&) = delete;
  ActivateFilter& operator=(const ActivateFilter&) = delete;

 private:
  static GDBusMessage* Filter(GDBusConnection* bus, GDBusMessage* message, gboolean incoming,
                              gpointer number) {
    if (incoming == 0 ||
        g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
        g_strcmp0(g_dbus_message_get_interface(message), kItemInterface) != 0 ||
        g_strcmp0(g_dbus_message_get_member(message), "Activate") != 0) {
      return message;
    }
    GDBusMessage* reply = g_dbus_message_new_method_reply(message);
    g_dbus_connection_send_message(bus, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(reply);
    g_object_unref(message);
    g_idle_add(&ActivateFilter::OnUiThread, number);
    return nullptr;
  }

  static gboolean OnUiThread(gpointer number) {
    const auto found = Live().find(GPOINTER_TO_UINT(number));
    if (found != Live().end()) found->second->activated_();
    return G_SOURCE_REMOVE;
  }

  // The live filters by number; user-interface thread only.
  static std::map<guint, ActivateFilter*>& Live() {
    static std::map<guint, ActivateFilter*> live;
    return live;
  }

  static inline guint last_number_ = 0;
  guint number_;
  guint filter_ = 0;
  std::function<void()> activated_;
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
  ActivateFilter activate_{[this] { click_.Post(); }};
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
