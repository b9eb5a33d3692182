#include "linux/client_area.h"

#include <gtk/gtk.h>

#include <utility>

#include "linux/signal_scope.h"

namespace launcher::platform::linux_backend {

namespace {

// A window the window manager is slow to show, or never shows, holds its children back no
// longer than this.
constexpr unsigned kDrawLimitMs = 2000;

}  // namespace

ClientArea::ClientArea(GtkWidget* overlay, std::function<void()> children_changed)
    : overlay_(GTK_WIDGET(g_object_ref(overlay))), children_changed_(std::move(children_changed)) {
  g_signal_connect(overlay_, "get-child-position", G_CALLBACK(OnChildPosition), this);
  g_signal_connect_after(overlay_, "draw", G_CALLBACK(OnDrawn), this);
}

ClientArea::~ClientArea() {
  RemoveSources();
  g_signal_handlers_disconnect_by_data(overlay_, this);
  g_object_unref(overlay_);
}

void ClientArea::Place(GtkWidget* child, const Rect& client, bool visible) {
  const bool shown = visible && !client.Empty();
  if (!children_.contains(child)) gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), child);
  children_[child] = {client, shown};
  gtk_widget_set_visible(child, shown);
  gtk_widget_queue_resize(overlay_);
  children_changed_();
}

void ClientArea::Forget(GtkWidget* child) {
  if (children_.erase(child) != 0) children_changed_();
}

std::vector<Rect> ClientArea::VisibleChildren() const {
  std::vector<Rect> visible;
  for (const auto& [child, placement] : children_) {
    if (placement.visible) visible.push_back(placement.client);
  }
  return visible;
}

// The overlay would lay a child out by its alignment and natural size; ours go exactly where
// the owner put them, whatever the page inside would like.
int ClientArea::OnChildPosition(void*, GtkWidget* child, void* allocation, void* self) {
  const auto& children = static_cast<ClientArea*>(self)->children_;
  const auto found = children.find(child);
  if (found == children.end()) return FALSE;
  const Rect& client = found->second.client;
  *static_cast<GdkRectangle*>(allocation) = {client.left, client.top, client.Width(),
                                             client.Height()};
  return TRUE;
}

void ClientArea::WhenDrawn(const void* waiter, std::function<void()> ready) {
  waiters_[waiter] = std::move(ready);
  if (idle_ == 0) idle_ = g_idle_add(OnIdle, this);
  if (limit_ == 0) limit_ = g_timeout_add(kDrawLimitMs, OnLimit, this);
}

void ClientArea::StopWaiting(const void* waiter) {
  waiters_.erase(waiter);
  if (waiters_.empty()) RemoveSources();
}

void ClientArea::RemoveSources() {
  for (unsigned* source : {&idle_, &limit_}) {
    if (*source != 0) g_source_remove(*source);
    *source = 0;
  }
}

void ClientArea::ReleaseWaiters() {
  RemoveSources();
  SignalScope scope;
  // A waiter may place children or wait anew while the others run.
  std::map<const void*, std::function<void()>> waiting = std::exchange(waiters_, {});
  for (auto& [waiter, ready] : waiting) ready();
}

// The frame reaches the X server when the paint cycle ends; an idle comes after that.
int ClientArea::OnDrawn(GtkWidget*, void*, void* self) {
  auto* area = static_cast<ClientArea*>(self);
  if (area->drawn_) return FALSE;
  area->drawn_ = true;
  if (area->idle_ != 0) g_source_remove(area->idle_);
  area->idle_ = area->waiters_.empty() ? 0 : g_idle_add(OnIdle, area);
  return FALSE;
}

int ClientArea::OnIdle(void* self) {
  auto* area = static_cast<ClientArea*>(self);
  area->idle_ = 0;
  const bool shown = gtk_widget_get_visible(gtk_widget_get_toplevel(area->overlay_));
  if (area->drawn_ || !shown) area->ReleaseWaiters();
  return G_SOURCE_REMOVE;
}

int ClientArea::OnLimit(void* self) {
  auto* area = static_cast<ClientArea*>(self);
  area->limit_ = 0;
  area->ReleaseWaiters();
  return G_SOURCE_REMOVE;
}

}  // namespace launcher::platform::linux_backend
