#pragma once

#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>
#include <windows.h>
#include <wrl/client.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web_view.h"
#include "win32/browser_container.h"
#include "win32/browser_site.h"
#include "win32/doc_host_ui_handler.h"
#include "win32/page_mouse_hook.h"

namespace launcher::platform::win32_backend {

// A key the control would answer by taking the player away from the page or changing how it
// shows: history (Backspace, Alt+Left and Alt+Right, the keyboard's browser keys), a new window
// (Ctrl+N), opening (Ctrl+O), printing (Ctrl+P), finding (Ctrl+F), the address (Ctrl+L) and zoom
// (Ctrl with plus, minus or 0). Such keys are never offered to the control as accelerators; the
// page's own handlers still see them, and a text field still takes its Backspace.
bool IsBrowserGesture(const MSG& message, bool control_held);

// The WebBrowser control, activated in place in a rectangle of a parent window, in a container
// of our own. Needs COM on the calling thread and a message loop to deliver the control's
// events.
//
// Teardown: the bridge stops answering, the right button is no longer watched, the documents'
// handlers let go of them and the main document lets go of its handler, then the event subscription
// is withdrawn and the control closed and released. When the core lets go of the view from inside
// one of its events or bridge calls, the control is still on the stack then: the last two steps
// wait for the thread's message loop.
class WebBrowserHost final : public WebView, private BrowserContainer {
 public:
  // Null when the control cannot be made or placed.
  static std::unique_ptr<WebBrowserHost> Create(HWND parent, const WebViewSpec& spec,
                                                WebViewEvents& events);
  ~WebBrowserHost() override;
  WebBrowserHost(const WebBrowserHost&) = delete;
  WebBrowserHost& operator=(const WebBrowserHost&) = delete;

  void Navigate(const std::string& url) override;
  void SetBounds(const Rect& client) override;
  void SetRedraw(bool on) override;
  void SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) override;
  void CallPageFunction(const std::string& function,
                        const std::vector<std::string>& arguments) override;
  void Focus() override;

  // Offers a key message meant for a window inside one of the thread's views to that view's
  // control, so the page gets its tabbing, editing and clipboard keys; true when the control
  // took it. Function keys are never offered: they stay the owner's; nor are browser gestures.
  static bool TranslateKey(const MSG& message);

  // The control, and its window (a child of the parent).
  IWebBrowser2* control() const { return browser_.Get(); }
  HWND window() const { return window_; }

 private:
  WebBrowserHost(HWND parent, const WebViewSpec& spec, WebViewEvents& events);
  // A frame's current document and the UI handler it got from us.
  struct FrameDocument {
    Microsoft::WRL::ComPtr<IUnknown> frame;  // identities
    Microsoft::WRL::ComPtr<IUnknown> document;
    Microsoft::WRL::ComPtr<DocHostUiHandler> handler;
  };

  bool Embed();
  bool IsMainFrame(IDispatch* frame) const;
  // Whether a document at `document_url` is the game's, by the bridge's host.
  bool Trusts(const std::wstring& document_url) const;
  // The documents of `frame` (of every frame when null) have gone: their handlers let go.
  void ForgetDocuments(IUnknown* frame);
  void LetGoOfMainDocument();

  HWND ParentWindow() const override { return parent_; }
  RECT Placement() const override;
  bool Silent() const override { return silent_; }
  ScriptBridge* BridgeFor(const std::wstring& document_url) override;
  bool BeforeNavigate(IDispatch* frame, const std::wstring& url) override;
  void NavigateComplete(IDispatch* frame, const std::wstring& url) override;
  void DocumentComplete(IDispatch* frame, const std::wstring& url) override;
  void NewWindow(const std::wstring& url) override;

  const HWND parent_;
  const bool silent_;
  WebViewEvents& events_;
  Rect bounds_;
  std::shared_ptr<ContainerLink> link_;
  Microsoft::WRL::ComPtr<BrowserSite> site_;
  Microsoft::WRL::ComPtr<IOleObject> object_;
  Microsoft::WRL::ComPtr<IOleInPlaceObject> in_place_;
  Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
  Microsoft::WRL::ComPtr<IConnectionPoint> events_point_;
  DWORD events_cookie_ = 0;
  HWND window_ = nullptr;
  std::vector<FrameDocument> documents_;
  ScriptBridge* bridge_ = nullptr;
  std::optional<TrustedHost> trusted_;  // with the bridge
  std::optional<PageMouseHook> page_mouse_;
};

}  // namespace launcher::platform::win32_backend
