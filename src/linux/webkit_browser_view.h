#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linux/client_area.h"
#include "platform/web_view.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GCancellable GCancellable;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitUserScript WebKitUserScript;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _JSCValue JSCValue;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _WebKitResponsePolicyDecision WebKitResponsePolicyDecision;

namespace launcher::platform::linux_backend {

// Whether the window's keyboard focus is in a web view (the view or a widget inside it): keys
// then are the page's.
bool FocusIsInWebView(GtkWindow* window);

// A WebKitGTK view in a rectangle of its owner's client area. Pages show no context menu and
// no scroll bars; silent ones show no dialogs either. Nothing dragged in from outside the page
// lands on it (WebKit would open a dropped file or link in the view); drags inside the page
// stay the page's.
//
// window.external comes from a user script that WebKit runs at document start in every frame
// of the trusted host. Its calls travel through a relay in a script world of our own, whose
// message handler page code cannot see, and which names the frame and address a call comes
// from; the view answers only calls from documents the trust of the moment names. Frames
// report their load through the same relay. Page calls reach the main frame alone: WebKitGTK
// runs script in no other frame from outside the page.
//
// A page's new window (window.open, a link's own target) is handed to the owner and never made.
// Nothing is downloaded: a response WebKit would save is refused, and the main frame's goes to
// the owner as a new window would.
//
// The view itself is made once its window has put its first frame on the screen (see
// ClientArea::WhenDrawn): the first view starts the web engine, which costs the window more
// than its own picture does. What is asked of it meanwhile waits for it.
//
// Main frame or not: WebKitGTK's navigation decision names no frame (its frame name is that of
// a link's target), so every navigation is reported as the main frame's. Document completion
// and responses are told exactly.
class WebKitBrowserView final : public WebView {
 public:
  WebKitBrowserView(std::weak_ptr<ClientArea> area, const WebViewSpec& spec, WebViewEvents& events);
  // The bridge stops answering, our handlers go, pending page calls are cancelled, then the
  // view is destroyed (from the loop, when this runs inside one of its own signals).
  ~WebKitBrowserView() override;
  WebKitBrowserView(const WebKitBrowserView&) = delete;
  WebKitBrowserView& operator=(const WebKitBrowserView&) = delete;

  void Navigate(const std::string& url) override;
  void SetBounds(const Rect& client) override;
  void SetRedraw(bool on) override;
  void SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) override;
  void CallPageFunction(const std::string& function,
                        const std::vector<std::string>& arguments) override;
  void Focus() override;

 private:
  static int OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, void* self);
  static void OnLoadChanged(WebKitWebView*, int load_event, void* self);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, void* self);
  static int OnContextMenu(WebKitWebView*, void*, void*, void*, void*);
  static int OnButton(GtkWidget*, GdkEventButton* event, void* self);
  static int OnDragMotion(GtkWidget* view, GdkDragContext* context, int, int, unsigned time, void*);
  static int OnDragDrop(GtkWidget* view, GdkDragContext* context, int, int, unsigned time, void*);
  static void OnDragLeave(GtkWidget* view, GdkDragContext* context, unsigned, void*);
  static int OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, void* self);
  static int OnRelayMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply*,
                            void* self);
  bool OnResponse(WebKitResponsePolicyDecision* decision);
  static void OnWidgetDestroyed(GtkWidget*, void* self);
  void MakeContent();
  void MakeView();
  void ForgetContent();
  void ForgetView(ClientArea* area);
  void AddBridgeScripts();
  void Place();
  void RemoveBridgeScripts();

  std::weak_ptr<ClientArea> area_;
  WebViewEvents& events_;
  const bool silent_;
  WebKitUserContentManager* content_ = nullptr;  // made with the view
  GtkWidget* view_ = nullptr;                    // made once the window has shown its first frame
  bool view_destroyed_ = false;                  // with its window
  std::string waiting_address_;                  // asked for before the view was made
  bool focus_waiting_ = false;
  bool placed_ = false;  // in its window, once first shown
  GCancellable* pending_calls_ = nullptr;
  WebKitUserScript* frame_script_ = nullptr;
  WebKitUserScript* page_bridge_script_ = nullptr;
  WebKitUserScript* call_relay_script_ = nullptr;
  ScriptBridge* bridge_ = nullptr;
  std::optional<TrustedHost> trusted_;  // with the bridge
  Rect bounds_;
  bool redraw_ = true;
};

}  // namespace launcher::platform::linux_backend
