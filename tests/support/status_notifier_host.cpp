/*
 * Runs a private D-Bus daemon for tests and, unless the bus is to stay bare, plays the
 * StatusNotifierWatcher on it. The watcher's handlers run on a thread with its own main context,
 * while the query methods make blocking calls over the same connection from the caller's thread.
 * Registered items go into a list that both sides reach under a mutex; ExportedItems leaves that
 * list aside and walks the object trees of the bus's clients. Daemon, connection, watcher and
 * thread start in that order, and the thread is stopped before the connection closes.
 */
#include "support/status_notifier_host.h"

#include <gio/gio.h>

#include <chrono>
#include <stdexcept>

#include "support/xvfb_display.h"

namespace launcher::testing {
namespace {

using namespace std::chrono_literals;

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr int kCallTimeoutMs = 5000;

constexpr char kWatcherXml[] = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

// A session bus that starts no services of this machine: only what the test runs is on it.
std::string BusConfig(const std::string& address) {
  // Without the `own` rule the bus would refuse the names that the watcher and the items ask for.
  return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>)" +
         address + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

// Tries again and again because the daemon's socket appears some time after its process starts. A
// null result means that no attempt succeeded; the constructor turns it into an exception.
GDBusConnection* Connect(const std::string& address) {
  GDBusConnection* connection = nullptr;
  WaitFor(
      [&] {
        // The message bus flag makes GDBus say Hello to the daemon, which gives this connection
        // the unique name that ClientNames compares with.
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        return connection != nullptr;
      },
      20s);
  return connection;
}

// The introspection data of one object, nothing when it does not answer.
GDBusNodeInfo* Introspect(GDBusConnection* connection, const std::string& name,
                          const std::string& path) {
  GVariant* reply = g_dbus_connection_call_sync(
      connection, name.c_str(), path.c_str(), "org.freedesktop.DBus.Introspectable", "Introspect",
      nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
      nullptr);
  if (reply == nullptr) return nullptr;
  const char* xml = nullptr;
  // `&s` borrows the string from `reply`, so the reply is released only after the XML has been
  // parsed.
  g_variant_get(reply, "(&s)", &xml);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
  g_variant_unref(reply);
  return node;
}

// Adds the item objects at and below `path` of one client, `depth` levels down at most.
void CollectItems(GDBusConnection* connection, const std::string& name, const std::string& path,
                  int depth, std::vector<NotifierItem>& items) {
  GDBusNodeInfo* node = Introspect(connection, name, path);
  // An object that does not answer ends its branch without an error, as when a client leaves the
  // bus during the walk.
  if (node == nullptr) return;
  if (g_dbus_node_info_lookup_interface(node, kItemInterface) != nullptr) {
    items.push_back({name, path});
  }
  // `nodes` may be null and otherwise ends with a null entry. Child paths are relative, and the
  // root must not add a second slash: "a" below "/" becomes "/a", and "b" below that becomes
  // "/a/b". At depth 0 the object itself is still checked, but nothing below it.
  for (GDBusNodeInfo** child = node->nodes; depth > 0 && child && *child; ++child) {
    CollectItems(connection, name, (path == "/" ? "" : path) + "/" + (*child)->path, depth - 1,
                 items);
  }
  g_dbus_node_info_unref(node);
}

std::vector<std::string> ClientNames(GDBusConnection* connection) {
  std::vector<std::string> names;
  GVariant* reply = g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "ListNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
      nullptr);
  if (reply == nullptr) return names;
  GVariantIter* iter = nullptr;
  g_variant_get(reply, "(as)", &iter);
  const char* own = g_dbus_connection_get_unique_name(connection);
  for (const char* name = nullptr; g_variant_iter_next(iter, "&s", &name);) {
    // Unique names start with a colon. Keeping only these visits a client once however many
    // well-known names it owns, and this connection itself is left out.
    if (name[0] == ':' && g_strcmp0(name, own) != 0) names.emplace_back(name);
  }
  g_variant_iter_free(iter);
  g_variant_unref(reply);
  return names;
}

}  // namespace

// The handlers GDBus calls for the watcher object. Both get the host as `self` and run on the
// thread that runs context_, so what they share with the caller's thread needs the mutex.
struct StatusNotifierHost::Watcher {
  // An item names its object path (libayatana-appindicator does) or its bus name.
  static void OnMethodCall(GDBusConnection* connection, const char* sender, const char*,
                           const char*, const char* method, GVariant* arguments,
                           GDBusMethodInvocation* invocation, gpointer self) {
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
      const char* service = nullptr;
      g_variant_get(arguments, "(&s)", &service);
      // A path is paired with the sender's unique name: "/item" from ":1.5" is stored as ":1.5"
      // and "/item". A bus name gets the protocol's usual object path.
      NotifierItem item = service[0] == '/' ? NotifierItem{sender, service}
                                            : NotifierItem{service, "/StatusNotifierItem"};
      // Put together before the move below takes the strings out of `item`.
      const std::string registered = item.bus_name + item.path;
      {
        auto* host = static_cast<StatusNotifierHost*>(self);
        // The lock ends with this block, before the signal goes out, so emitting it does not hold
        // up a reader of the list.
        std::lock_guard lock(host->mutex_);
        host->items_.push_back(std::move(item));
      }
      g_dbus_connection_emit_signal(connection, nullptr, "/StatusNotifierWatcher", kWatcherName,
                                    "StatusNotifierItemRegistered",
                                    g_variant_new("(s)", registered.c_str()), nullptr);
    }
    // RegisterStatusNotifierHost changes nothing here, but its caller also waits for this empty
    // reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* OnGetProperty(GDBusConnection*, const char*, const char*, const char*,
                                 const char* name, GError** error, gpointer self) {
    auto* host = static_cast<StatusNotifierHost*>(self);
    if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) {
      // Set in the constructor before the thread starts, so it is read without the lock.
      return g_variant_new_boolean(host->host_registered_);
    }
    if (g_strcmp0(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    if (g_strcmp0(name, "RegisteredStatusNotifierItems") == 0) {
      GVariantBuilder names;
      g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
      // Items() returns a copy made under the lock. The entries are spelled as in the registration
      // signal, bus name and path joined without a separator.
      for (const NotifierItem& item : host->Items()) {
        g_variant_builder_add(&names, "s", (item.bus_name + item.path).c_str());
      }
      return g_variant_builder_end(&names);
    }
    // GDBus expects `error` to be set whenever a getter returns null.
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
    return nullptr;
  }
};

StatusNotifierHost::StatusNotifierHost(NotifierBus bus)
    : host_registered_(bus == NotifierBus::kWatcherWithHost) {
  const std::string socket = scratch_ / "bus";
  address_ = "unix:path=" + socket;
  const std::string config = scratch_ / "bus.conf";
  WriteFileText(config, BusConfig(address_));
  // With --nofork the daemon stays the process that was started here, so daemon_ refers to the one
  // that serves the bus.
  daemon_ = std::make_unique<ChildProcess>(
      ChildOptions{.argv = {"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork"}});
  connection_ = Connect(address_);
  if (connection_ == nullptr) throw std::runtime_error("dbus-daemon did not start");
  // A bare bus gets no context, loop or thread, which is why the destructor checks for each before
  // releasing it.
  if (bus == NotifierBus::kBare) return;

  // The watcher's calls come to this context, which the thread below runs.
  context_ = g_main_context_new();
  // GDBus delivers an object's calls to the context that is the thread's default at registration,
  // so context_ is pushed just around that step.
  g_main_context_push_thread_default(context_);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
  static const GDBusInterfaceVTable vtable = {
      &Watcher::OnMethodCall, &Watcher::OnGetProperty, nullptr, {}};
  registration_ = g_dbus_connection_register_object(
      connection_, "/StatusNotifierWatcher", node->interfaces[0], &vtable, this, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  g_main_context_pop_thread_default(context_);
  // The name is requested after the object is registered, so a client that sees the name appear
  // finds the watcher behind it. Calls that come in before the loop runs wait in context_.
  GVariant* owned = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "RequestName", g_variant_new("(su)", kWatcherName, 4u /* do not queue */),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (owned == nullptr || registration_ == 0) throw std::runtime_error("no watcher on the bus");
  g_variant_unref(owned);
  loop_ = g_main_loop_new(context_, FALSE);
  thread_ = std::thread([this] {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    g_main_context_pop_thread_default(context_);
  });
}

StatusNotifierHost::~StatusNotifierHost() {
  if (loop_ != nullptr) {
    // Quitting before the loop runs would be lost: the quit goes through the loop itself.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          // Runs on the loop's thread: context_ is not the default context of the destroying
          // thread, so g_main_context_invoke queues this function there.
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    // After the join no handler can still be using the host, so the loop, the registration and the
    // connection can be released from this thread.
    thread_.join();
    g_main_loop_unref(loop_);
  }
  if (connection_ != nullptr) {
    if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  if (context_ != nullptr) g_main_context_unref(context_);
}

std::vector<NotifierItem> StatusNotifierHost::Items() const {
  // The watcher's thread may be adding an item at the same moment, so the copy is made under the
  // lock.
  std::lock_guard lock(mutex_);
  return items_;
}

std::vector<NotifierItem> StatusNotifierHost::ExportedItems() const {
  constexpr int kDepth = 8;
  std::vector<NotifierItem> items;
  // Starting at each client's root also finds items that never registered with a watcher, as on a
  // bare bus. The depth bounds the walk: "/a/b/c" lies three levels down, and objects more than
  // eight down are not looked at.
  for (const std::string& name : ClientNames(connection_)) {
    CollectItems(connection_, name, "/", kDepth, items);
  }
  return items;
}

std::optional<std::string> StatusNotifierHost::ItemText(const NotifierItem& item,
                                                        const std::string& name) const {
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, item.bus_name.c_str(), item.path.c_str(), "org.freedesktop.DBus.Properties",
      "Get", g_variant_new("(ss)", kItemInterface, name.c_str()), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) return std::nullopt;
  GVariant* value = nullptr;
  // Get wraps the property in a variant. Unpacking it gives a reference of its own, to be released
  // apart from the reply.
  g_variant_get(reply, "(v)", &value);
  std::optional<std::string> text;
  // A property of another type gives nothing, just like a call that failed.
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
    text = g_variant_get_string(value, nullptr);
  }
  g_variant_unref(value);
  g_variant_unref(reply);
  return text;
}

bool StatusNotifierHost::Activate(const NotifierItem& item, const std::string& method) const {
  // `method` has to take two integers, as Activate and ContextMenu do in the StatusNotifierItem
  // protocol; both are sent as 0. The reply type is left open, so any normal reply counts as
  // success, while an error or a timeout gives false.
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, item.bus_name.c_str(), item.path.c_str(), kItemInterface, method.c_str(),
      g_variant_new("(ii)", 0, 0), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
      nullptr, nullptr);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

}  // namespace launcher::testing
