/*
 * Counts the handlers on the stack so that a widget is destroyed at once when none runs, and from
 * an idle callback otherwise. Nested handlers each add one, so only leaving the outermost brings
 * the count back to zero.
 */
#include "linux/signal_scope.h"

#include <gtk/gtk.h>

namespace launcher::platform::linux_backend {

namespace {

// The user-interface thread is the only one that runs handlers.
int handlers_running = 0;

void DestroyAndRelease(GtkWidget* widget) {
  // Destroying makes GTK drop its own references; the unref then gives up the caller's, so the
  // widget stays valid between the two calls.
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

}  // namespace

SignalScope::SignalScope() { ++handlers_running; }

SignalScope::~SignalScope() { --handlers_running; }

bool SignalScope::Active() { return handlers_running > 0; }

void DestroyWidgetWhenIdle(GtkWidget* widget) {
  gtk_widget_hide(widget);
  if (!SignalScope::Active()) {
    DestroyAndRelease(widget);
    return;
  }
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) -> gboolean {
        DestroyAndRelease(static_cast<GtkWidget*>(data));
        return G_SOURCE_REMOVE;
      },
      widget, nullptr);
}

}  // namespace launcher::platform::linux_backend
