#include "linux/gtk_window_system.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <optional>
#include <utility>
#include <vector>

#include "linux/gtk_message_boxes.h"
#include "linux/gtk_platform_window.h"
#include "linux/gtk_support.h"
#include "linux/status_notifier_tray_icon.h"
#include "linux/ui_mailbox.h"
#include "linux/window_painting.h"
#include "linux/x_hot_key.h"
#include "linux/xdg_browser.h"
#include "linux/xembed_tray_icon.h"

namespace launcher::platform::linux_backend {

namespace {

Rect RectFrom(const GdkRectangle& area) {
  return Rect::FromSize({area.x, area.y}, {area.width, area.height});
}

// The cardinals of a property of the root window; empty when it has none.
std::vector<long> RootCardinals(Display* display, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0,
                         1024, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_CARDINAL && format == 32) {
    const auto* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The work area the window manager publishes for the current desktop (_NET_WORKAREA), in the
// screen's pixels.
std::optional<GdkRectangle> PublishedWorkArea(GdkDisplay* display) {
  if (!GDK_IS_X11_DISPLAY(display)) return std::nullopt;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const std::vector<long> areas = RootCardinals(xdisplay, "_NET_WORKAREA");
  const std::vector<long> desktop = RootCardinals(xdisplay, "_NET_CURRENT_DESKTOP");
  const size_t index = desktop.empty() ? 0 : static_cast<size_t>(desktop.front());
  if (areas.size() < (index + 1) * 4) return std::nullopt;
  const long* area = &areas[index * 4];
  return GdkRectangle{static_cast<int>(area[0]), static_cast<int>(area[1]),
                      static_cast<int>(area[2]), static_cast<int>(area[3])};
}

// GDK's work area of a monitor is the window manager's own for that monitor where it publishes
// one per monitor; otherwise GDK takes _NET_WORKAREA for the primary monitor alone, and on any
// monitor that shows a full-screen window it answers the whole monitor. Where GDK answers the
// whole monitor, the part of _NET_WORKAREA on it (counted in application pixels) is the work
// area: the game leaving full screen needs the area it returns to, and a second monitor has its
// panels too.
Monitor MonitorFrom(GdkMonitor* monitor, const std::optional<GdkRectangle>& published) {
  GdkRectangle geometry = {0, 0, 0, 0};
  gdk_monitor_get_geometry(monitor, &geometry);
  GdkRectangle area = {0, 0, 0, 0};
  gdk_monitor_get_workarea(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  if (gdk_rectangle_equal(&area, &geometry) && published && scale >= 1) {
    const GdkRectangle logical = {published->x / scale, published->y / scale,
                                  published->width / scale, published->height / scale};
    GdkRectangle inside = {0, 0, 0, 0};
    if (gdk_rectangle_intersect(&geometry, &logical, &inside)) area = inside;
  }
  return {.screen = RectFrom(geometry), .work_area = RectFrom(area)};
}

gboolean Tick(gpointer tick) {
  (*static_cast<std::function<void()>*>(tick))();
  return G_SOURCE_CONTINUE;
}

void DeleteTick(gpointer tick) { delete static_cast<std::function<void()>*>(tick); }

}  // namespace

GtkWindowSystem::GtkWindowSystem() { UiMailbox::Instance().Open(); }

GtkWindowSystem::~GtkWindowSystem() {
  UiMailbox::Instance().Close();
  for (const auto& [id, source] : timers_) g_source_remove(source);
}

std::unique_ptr<Window> GtkWindowSystem::MakeWindow(const WindowSpec& spec, WindowEvents& events) {
  return std::make_unique<GtkPlatformWindow>(spec, events);
}

int GtkWindowSystem::RunModal(Window& window) {
  ModalRun& run = modal_runs_[&window];
  if (!run.ended) {
    window.Show(kSwShow);
    run.loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(run.loop);
    g_main_loop_unref(run.loop);
  }
  const int result = run.result;
  modal_runs_.erase(&window);
  return result;
}

// Quitting a GLib loop from one of its callbacks takes effect once that callback has returned;
// a loop nested inside (a message box) finishes first.
void GtkWindowSystem::EndModal(Window& window, int result) {
  ModalRun& run = modal_runs_[&window];
  run.ended = true;
  run.result = result;
  if (run.loop != nullptr) g_main_loop_quit(run.loop);
}

std::vector<Monitor> GtkWindowSystem::Monitors() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  // Read once for all monitors: a drag asks on every move.
  const std::optional<GdkRectangle> published = PublishedWorkArea(display);
  std::vector<Monitor> monitors;
  if (primary != nullptr) monitors.push_back(MonitorFrom(primary, published));
  const int count = gdk_display_get_n_monitors(display);
  for (int index = 0; index < count; ++index) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, index);
    if (monitor != primary) monitors.push_back(MonitorFrom(monitor, published));
  }
  // A display that names no monitor still has its screen.
  if (monitors.empty()) {
    GdkWindow* root = gdk_get_default_root_window();
    const Rect whole =
        Rect::FromSize({0, 0}, {gdk_window_get_width(root), gdk_window_get_height(root)});
    monitors.push_back({.screen = whole, .work_area = whole});
  }
  return monitors;
}

std::optional<Point> GtkWindowSystem::PointerPosition() const {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return std::nullopt;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return Point{x, y};
}

// The classic Windows scheme, which the skins were drawn against.
std::unique_ptr<HotKey> GtkWindowSystem::RegisterHotKey(const Modifiers& modifiers, int virtual_key,
                                                        std::function<void()> pressed) {
  return GrabHotKey(modifiers, virtual_key, std::move(pressed));
}

std::unique_ptr<TrayIcon> GtkWindowSystem::AddTrayIcon(const std::string& tip,
                                                       std::function<void()> clicked) {
  if (auto item = AddStatusNotifierItem(tip, clicked)) return item;
  return AddXEmbedTrayIcon(tip, std::move(clicked));
}

int32_t GtkWindowSystem::MaxCharWidth(FontKind font) const {
  PangoContext* context = gdk_pango_context_get();
  const int32_t width = MaxCharWidthIn(context, font);
  g_object_unref(context);
  return width;
}

Colour GtkWindowSystem::GetSystemColour(SystemColour colour) const {
  return LinuxSystemColour(colour);
}

int GtkWindowSystem::ShowMessageBox(Window* owner, const std::string& text,
                                    const std::string& caption, unsigned flags) {
  auto* window = dynamic_cast<GtkPlatformWindow*>(owner);
  return ShowMessageDialog(window != nullptr ? window->gtk_window() : nullptr, text, caption,
                           flags);
}

bool GtkWindowSystem::OpenInBrowser(const std::string& address) { return OpenWithXdgOpen(address); }

int GtkWindowSystem::StartTimer(unsigned interval_ms, std::function<void()> tick) {
  const int id = next_timer_id_++;
  // GLib frees the tick once its source is gone and no longer running, so a tick may stop its
  // own timer.
  timers_[id] = g_timeout_add_full(G_PRIORITY_DEFAULT, interval_ms, Tick,
                                   new std::function<void()>(std::move(tick)), DeleteTick);
  return id;
}

void GtkWindowSystem::StopTimer(int timer_id) {
  const auto found = timers_.find(timer_id);
  if (found == timers_.end()) return;
  g_source_remove(found->second);
  timers_.erase(found);
}

void GtkWindowSystem::PostToUiThread(std::function<void()> work) {
  UiMailbox::Instance().Post(std::move(work));
}

std::unique_ptr<WindowSystem> MakeGtkWindowSystem() {
  if (!InitGtkOnX11()) return nullptr;
  return std::make_unique<GtkWindowSystem>();
}

}  // namespace launcher::platform::linux_backend
