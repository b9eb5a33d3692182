#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace launcher::testing {

// A StatusNotifier item as the watcher saw it register: its bus name and object path.
struct NotifierItem {
  std::string bus_name;
  std::string path;
};

// What a session bus offers tray icons: nothing, a StatusNotifier watcher that no host has
// registered with (so nothing would show the items), or a watcher with a host.
enum class NotifierBus { kBare, kWatcherWithoutHost, kWatcherWithHost };

// A private D-Bus session bus (dbus-daemon), with a StatusNotifier watcher on it as a desktop
// panel would run one, for the life of the object. The watcher answers on a thread of its own;
// the calls below may wait for the items.
class StatusNotifierHost {
 public:
  explicit StatusNotifierHost(NotifierBus bus = NotifierBus::kWatcherWithHost);
  ~StatusNotifierHost();
  StatusNotifierHost(const StatusNotifierHost&) = delete;
  StatusNotifierHost& operator=(const StatusNotifierHost&) = delete;

  // DBUS_SESSION_BUS_ADDRESS for the bus's clients.
  const std::string& address() const { return address_; }

  // The items the watcher saw register.
  std::vector<NotifierItem> Items() const;
  // Every object on the bus that is a StatusNotifier item, registered or not: found by walking
  // each client's object tree.
  std::vector<NotifierItem> ExportedItems() const;
  // A text property of the item (org.kde.StatusNotifierItem), nothing when the item does not
  // answer.
  std::optional<std::string> ItemText(const NotifierItem& item, const std::string& name) const;
  // What a host sends for a click on the item: "Activate" (most hosts' left click) or
  // "SecondaryActivate" (a middle click); true when the item answered.
  bool Activate(const NotifierItem& item, const std::string& method) const;

 private:
  struct Watcher;  // the watcher's side of the bus, on its thread
  friend struct Watcher;

  TempDir scratch_;
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
  bool host_registered_ = false;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  unsigned registration_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<NotifierItem> items_;
};

}  // namespace launcher::testing
