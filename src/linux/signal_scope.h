#pragma once

typedef struct _GtkWidget GtkWidget;

namespace launcher::platform::linux_backend {

// Marks the stack while a GTK or WebKit signal of one of our windows or views runs a handler of
// ours. The core may delete a window or view from inside such a handler (a click that closes,
// a navigation that ends the launcher); GTK and WebKit are still using the widget then.
class SignalScope {
 public:
  SignalScope();
  ~SignalScope();
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;

  static bool Active();
};

// Hides the widget at once and destroys it (dropping the caller's reference) now, or from the
// loop once no handler of ours is running.
void DestroyWidgetWhenIdle(GtkWidget* widget);

}  // namespace launcher::platform::linux_backend
