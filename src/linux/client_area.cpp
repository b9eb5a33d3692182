#include "linux/client_area.h"

#include <gtk/gtk.h>

#include <utility>

namespace launcher::platform::linux_backend {

ClientArea::ClientArea(GtkWidget* overlay, std::function<void()> children_changed)
    : overlay_(GTK_WIDGET(g_object_ref(overlay))), children_changed_(std::move(children_changed)) {
  g_signal_connect(overlay_, "get-child-position", G_CALLBACK(OnChildPosition), this);
}

ClientArea::~ClientArea() {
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

}  // namespace launcher::platform::linux_backend
