#include "linux/webkit_browser_view.h"

#include <string>
#include <utility>

#include "browser/web_address.h"
#include "linux/bridge_messages.h"
#include "linux/bridge_scripts.h"
#include "linux/gpu_presence.h"
#include "linux/gtk_support.h"
#include "linux/signal_scope.h"
#include "linux/webkit_library.h"

namespace launcher::platform::linux_backend {

namespace {

// The document's own scroll bars, in every frame; scroll areas inside a page keep theirs.
constexpr char kNoScrollBars[] =
    "html, body { scrollbar-width: none !important; }\n"
    "html::-webkit-scrollbar, body::-webkit-scrollbar { display: none !important; }\n";

// The function and its arguments arrive as values; nothing of them becomes script text.
// WebKit passes numbers, strings and dictionaries only: the arguments come as a dictionary of
// their positions and a count. The call runs only in a document of the origin the view found
// trusted, since the main frame may have moved on before it arrives.
constexpr char kCallPageFunction[] =
    "if (location.origin !== origin) return;\n"
    "const target = window[name];\n"
    "if (typeof target === 'function') {\n"
    "  const list = [];\n"
    "  for (let i = 0; i < count; ++i) list.push(args[String(i)]);\n"
    "  target.apply(window, list);\n"
    "}\n";

void FinishPageCall(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) g_error_free(error);
}

// A script in the page's world, or in the relay's when `world` is named.
WebKitUserScript* AddScript(WebKitUserContentManager* content, const std::string& source,
                            const char* const* allow_list, const char* world = nullptr) {
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr)
          : webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  return script;
}

void RemoveScript(WebKitUserContentManager* content, WebKitUserScript*& script) {
  if (script == nullptr) return;
  webkit_user_content_manager_remove_script(content, script);
  webkit_user_script_unref(script);
  script = nullptr;
}

// Nothing a page offers is saved: the views' context (shared by all of them) stops every
// download as it starts, before a file is chosen or written.
void CancelDownload(WebKitWebContext*, WebKitDownload* download, void*) {
  webkit_download_cancel(download);
}

void CancelDownloadsOf(WebKitWebContext* context) {
  if (g_signal_handler_find(context, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                            reinterpret_cast<void*>(CancelDownload), nullptr) == 0) {
    g_signal_connect(context, "download-started", G_CALLBACK(CancelDownload), nullptr);
  }
}

// Without a GPU, GL is Mesa's software rasteriser: compositing through it costs each web
// process a second of its start and memory besides, where WebKit's own painting on the CPU
// costs neither.
void PaintOnTheCpuWithoutAGpu(WebKitWebView* view) {
  if (MachineHasGpu()) return;
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

// A response WebKit would save rather than show: an attachment, or a type it cannot show.
bool IsDownload(WebKitResponsePolicyDecision* decision) {
  if (!webkit_response_policy_decision_is_mime_type_supported(decision)) return true;
  SoupMessageHeaders* headers =
      webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
  char* disposition = nullptr;
  if (headers == nullptr ||
      !soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) {
    return false;
  }
  const bool attachment = g_ascii_strcasecmp(disposition, "attachment") == 0;
  g_free(disposition);
  return attachment;
}

// A drag that the page itself started has the view as its source.
bool FromOutside(GtkWidget* view, GdkDragContext* context) {
  return gtk_drag_get_source_widget(context) != view;
}

}  // namespace

bool FocusIsInWebView(GtkWindow* window) {
  if (!WebKitLoaded()) return false;
  GtkWidget* focus = gtk_window_get_focus(window);
  return focus != nullptr && gtk_widget_get_ancestor(focus, WEBKIT_TYPE_WEB_VIEW) != nullptr;
}

WebKitBrowserView::WebKitBrowserView(std::weak_ptr<ClientArea> area, const WebViewSpec& spec,
                                     WebViewEvents& events)
    : area_(std::move(area)), events_(events), silent_(spec.silent), bounds_(spec.bounds) {
  pending_calls_ = g_cancellable_new();
  // The first call into WebKit starts the web engine, which would hold back the window's first
  // frame: the view waits for it, and what is asked of the view meanwhile with it.
  if (auto owner = area_.lock()) {
    owner->WhenDrawn(this, [this] { MakeView(); });
  } else {
    MakeView();
  }
}

void WebKitBrowserView::MakeContent() {
  content_ = webkit_user_content_manager_new();
  WebKitUserStyleSheet* sheet =
      webkit_user_style_sheet_new(kNoScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content_, sheet);
  webkit_user_style_sheet_unref(sheet);
  frame_script_ = AddScript(content_, FrameLoadScript(), nullptr, kRelayWorld);
  // With a reply, the relay learns when a message has been handled, and so bounds how many
  // wait between the page's process and ours.
  g_signal_connect(content_,
                   (std::string("script-message-with-reply-received::") + kRelayHandler).c_str(),
                   G_CALLBACK(OnRelayMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, kRelayHandler,
                                                                         kRelayWorld);
  if (bridge_ != nullptr) AddBridgeScripts();
}

void WebKitBrowserView::MakeView() {
  if (!LoadWebKit()) return;
  MakeContent();
  view_ = GTK_WIDGET(g_object_ref_sink(webkit_web_view_new_with_user_content_manager(content_)));
  PaintOnTheCpuWithoutAGpu(WEBKIT_WEB_VIEW(view_));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(OnButton), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(view_, "drag-motion", G_CALLBACK(OnDragMotion), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(OnDragDrop), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(OnDragLeave), this);
  g_signal_connect(view_, "destroy", G_CALLBACK(OnWidgetDestroyed), this);
  CancelDownloadsOf(webkit_web_view_get_context(WEBKIT_WEB_VIEW(view_)));
  Place();
  if (focus_waiting_) Focus();
  if (!waiting_address_.empty()) Navigate(std::exchange(waiting_address_, {}));
}

WebKitBrowserView::~WebKitBrowserView() {
  bridge_ = nullptr;
  if (content_ != nullptr) ForgetContent();
  g_cancellable_cancel(pending_calls_);
  g_object_unref(pending_calls_);
  const std::shared_ptr<ClientArea> area = area_.lock();
  if (area) area->StopWaiting(this);
  if (view_ != nullptr) ForgetView(area.get());
  if (content_ != nullptr) g_object_unref(content_);
}

void WebKitBrowserView::ForgetContent() {
  g_signal_handlers_disconnect_by_data(content_, this);
  webkit_user_content_manager_unregister_script_message_handler_in_world(content_, kRelayHandler,
                                                                         kRelayWorld);
  RemoveBridgeScripts();
  RemoveScript(content_, frame_script_);
}

void WebKitBrowserView::ForgetView(ClientArea* area) {
  g_signal_handlers_disconnect_by_data(view_, this);
  if (area != nullptr) area->Forget(view_);
  if (view_destroyed_) {
    g_object_unref(view_);
  } else {
    DestroyWidgetWhenIdle(view_);
  }
}

// The right button is offered to the owner before the page sees it.
int WebKitBrowserView::OnButton(GtkWidget*, GdkEventButton* event, void* self) {
  if (event->button != GDK_BUTTON_SECONDARY) return FALSE;
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
  const Point screen{static_cast<int32_t>(event->x_root), static_cast<int32_t>(event->y_root)};
  return static_cast<WebKitBrowserView*>(self)->events_.OnPageRightButton(
      event->type == GDK_BUTTON_PRESS, screen, (event->state & GDK_SHIFT_MASK) != 0);
}

// Our handlers run before WebKit's: a drag from outside is refused here and WebKit never hears
// of it.
int WebKitBrowserView::OnDragMotion(GtkWidget* view, GdkDragContext* context, int, int,
                                    unsigned time, void*) {
  if (!FromOutside(view, context)) return FALSE;
  gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
  return TRUE;
}

int WebKitBrowserView::OnDragDrop(GtkWidget* view, GdkDragContext* context, int, int, unsigned time,
                                  void*) {
  if (!FromOutside(view, context)) return FALSE;
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

void WebKitBrowserView::OnDragLeave(GtkWidget* view, GdkDragContext* context, unsigned, void*) {
  if (FromOutside(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

// The view joins its window when it is first shown: hidden inside a window already on screen,
// it would lay its page out at the window's size, where the owner gave it none.
void WebKitBrowserView::Place() {
  if (view_ == nullptr) return;
  placed_ = placed_ || (redraw_ && !bounds_.Empty());
  if (!placed_) return;
  if (auto area = area_.lock()) area->Place(view_, bounds_, redraw_);
}

// Until the view is made, only the last address counts: a later load would replace an earlier
// one as it started anyway.
void WebKitBrowserView::Navigate(const std::string& url) {
  if (view_ == nullptr) {
    waiting_address_ = url;
    return;
  }
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), url.c_str());
}

void WebKitBrowserView::SetBounds(const Rect& client) {
  bounds_ = client;
  Place();
}

void WebKitBrowserView::SetRedraw(bool on) {
  redraw_ = on;
  Place();
}

void WebKitBrowserView::RemoveBridgeScripts() {
  RemoveScript(content_, page_bridge_script_);
  RemoveScript(content_, call_relay_script_);
}

void WebKitBrowserView::SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) {
  // Documents that got the scripts keep their window.external; the relay's calls from them
  // are judged by the bridge and trust of the moment.
  RemoveBridgeScripts();
  bridge_ = nullptr;
  trusted_.reset();
  if (bridge == nullptr || trusted.host.empty()) return;
  bridge_ = bridge;
  trusted_ = trusted;
  if (content_ != nullptr) AddBridgeScripts();
}

void WebKitBrowserView::AddBridgeScripts() {
  const std::vector<std::string> patterns = AllowListPatterns(*trusted_);
  std::vector<const char*> allow_list;
  for (const std::string& pattern : patterns) allow_list.push_back(pattern.c_str());
  allow_list.push_back(nullptr);
  page_bridge_script_ =
      AddScript(content_, PageBridgeScript(*trusted_, bridge_->MemberNames()), allow_list.data());
  call_relay_script_ =
      AddScript(content_, CallRelayScript(*trusted_), allow_list.data(), kRelayWorld);
}

void WebKitBrowserView::CallPageFunction(const std::string& function,
                                         const std::vector<std::string>& arguments) {
  if (view_ == nullptr) return;
  const gchar* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view_));
  if (!trusted_ || uri == nullptr || !IsTrustedDocument(uri, *trusted_)) return;
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE_VARDICT);
  for (size_t i = 0; i < arguments.size(); ++i) {
    g_variant_builder_add(&list, "{sv}", std::to_string(i).c_str(),
                          g_variant_new_string(ValidUtf8(arguments[i]).c_str()));
  }
  GVariantBuilder values;
  g_variant_builder_init(&values, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&values, "{sv}", "name", g_variant_new_string(ValidUtf8(function).c_str()));
  g_variant_builder_add(&values, "{sv}", "args", g_variant_builder_end(&list));
  g_variant_builder_add(&values, "{sv}", "count",
                        g_variant_new_int32(static_cast<int32_t>(arguments.size())));
  g_variant_builder_add(&values, "{sv}", "origin",
                        g_variant_new_string(LocationOrigin(*ParseWebAddress(uri)).c_str()));
  webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(view_), kCallPageFunction, -1,
                                                 g_variant_builder_end(&values), nullptr, nullptr,
                                                 pending_calls_, FinishPageCall, nullptr);
}

void WebKitBrowserView::Focus() {
  focus_waiting_ = view_ == nullptr;
  if (view_ != nullptr) gtk_widget_grab_focus(view_);
}

int WebKitBrowserView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type,
                                      void* self) {
  auto* view = static_cast<WebKitBrowserView*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return view->OnResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision)) ? TRUE : FALSE;
  }
  SignalScope scope;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri != nullptr ? uri : "";
  // The decision outlives us if the core lets go of the view from its handler.
  g_object_ref(decision);
  // The navigation action names no frame: the main frame's navigations are reported as a
  // frame's, so the stricter rule holds for whichever it is.
  const bool cancel = view->events_.OnBeforeNavigate(url, false);
  if (cancel) webkit_policy_decision_ignore(decision);
  g_object_unref(decision);
  return cancel ? TRUE : FALSE;
}

// A download is never made. The main frame's goes to the player's browser, as a link the
// player followed; a frame's is dropped, since a page can load frames unasked.
bool WebKitBrowserView::OnResponse(WebKitResponsePolicyDecision* decision) {
  if (!IsDownload(decision)) return false;
  const gchar* uri =
      webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
  const std::string url = uri != nullptr ? uri : "";
  const bool main_frame = webkit_response_policy_decision_is_main_frame_main_resource(decision);
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  if (main_frame) {
    SignalScope scope;
    events_.OnNewWindow(url);
  }
  return true;
}

void WebKitBrowserView::OnLoadChanged(WebKitWebView* view, int load_event, void* self) {
  if (load_event != WEBKIT_LOAD_FINISHED) return;
  SignalScope scope;
  const gchar* uri = webkit_web_view_get_uri(view);
  static_cast<WebKitBrowserView*>(self)->events_.OnDocumentComplete(uri != nullptr ? uri : "",
                                                                    true);
}

// WebKit asks for the new window's view after the navigation policy let it through; none is
// made, and the address goes to the owner instead.
GtkWidget* WebKitBrowserView::OnCreate(WebKitWebView*, WebKitNavigationAction* action, void* self) {
  SignalScope scope;
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  static_cast<WebKitBrowserView*>(self)->events_.OnNewWindow(uri != nullptr ? uri : "");
  return nullptr;
}

int WebKitBrowserView::OnContextMenu(WebKitWebView*, void*, void*, void*, void*) { return TRUE; }

int WebKitBrowserView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, void* self) {
  if (!static_cast<WebKitBrowserView*>(self)->silent_) return FALSE;
  // A silent page leaves without asking.
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  }
  return TRUE;
}

// Returns having handled the message, dropped or not: WebKit then replies to the relay itself.
int WebKitBrowserView::OnRelayMessage(WebKitUserContentManager*, JSCValue* value,
                                      WebKitScriptMessageReply*, void* self) {
  auto* view = static_cast<WebKitBrowserView*>(self);
  if (!jsc_value_is_string(value)) return TRUE;
  gchar* text = jsc_value_to_string(value);
  const std::optional<BridgeMessage> message = DecodeBridgeMessage(text != nullptr ? text : "");
  g_free(text);
  if (!message) return TRUE;
  SignalScope scope;
  if (message->kind == BridgeMessage::Kind::kLoad) {
    if (!message->main_frame) view->events_.OnDocumentComplete(message->url, false);
    return TRUE;
  }
  if (view->bridge_ != nullptr && view->trusted_ &&
      IsTrustedDocument(message->url, *view->trusted_)) {
    DeliverBridgeCall(*message, *view->bridge_);
  }
  return TRUE;
}

void WebKitBrowserView::OnWidgetDestroyed(GtkWidget*, void* self) {
  static_cast<WebKitBrowserView*>(self)->view_destroyed_ = true;
}

}  // namespace launcher::platform::linux_backend
