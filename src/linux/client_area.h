#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace launcher::platform::linux_backend {

// The client area of a top-level window as its child widgets (the web views) see it: an
// overlay above the window's own painting, where each child lies at a client rectangle of its
// owner's choosing. The window owns it; a child holds it weakly and finds it gone once the
// window has been destroyed.
class ClientArea {
 public:
  // `children_changed` runs after a child has been placed or removed.
  ClientArea(GtkWidget* overlay, std::function<void()> children_changed);
  ~ClientArea();
  ClientArea(const ClientArea&) = delete;
  ClientArea& operator=(const ClientArea&) = delete;

  // An empty rectangle or `visible` false hides the child.
  void Place(GtkWidget* child, const Rect& client, bool visible);
  // The child is going (its owner destroys it): it no longer counts.
  void Forget(GtkWidget* child);
  std::vector<Rect> VisibleChildren() const;

  // Runs `ready` once the window has put its first frame on the screen, or at the loop's next
  // idle while the window is not shown (a window that waits hidden), or after a limit: the
  // window's own picture then comes before what a child's making costs. At the next idle when
  // the window has drawn already, so that what the owner asks at once (a hidden child, say)
  // holds from the child's making. `waiter` names the wait for StopWaiting.
  void WhenDrawn(const void* waiter, std::function<void()> ready);
  void StopWaiting(const void* waiter);

 private:
  struct Placement {
    Rect client;
    bool visible = false;
  };
  static int OnChildPosition(void* overlay, GtkWidget* child, void* allocation, void* self);
  static int OnDrawn(GtkWidget*, void*, void* self);
  static int OnIdle(void* self);
  static int OnLimit(void* self);
  void ReleaseWaiters();
  void RemoveSources();

  GtkWidget* overlay_;
  std::function<void()> children_changed_;
  std::map<GtkWidget*, Placement> children_;
  bool drawn_ = false;
  std::map<const void*, std::function<void()>> waiters_;
  unsigned idle_ = 0;  // GLib sources of the wait; 0 when none
  unsigned limit_ = 0;
};

}  // namespace launcher::platform::linux_backend
