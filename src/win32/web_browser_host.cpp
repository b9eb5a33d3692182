#include "win32/web_browser_host.h"

#include <mshtmhst.h>
#include <mshtml.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "browser/web_address.h"
#include "win32/browser_emulation.h"
#include "win32/child_layout.h"
#include "win32/dpi_scale.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

using Microsoft::WRL::ComPtr;

// Releases put off until the control is no longer on the stack, each with the link of its
// host; the thread's message loop runs them from a timer.
struct PendingRelease {
  std::shared_ptr<ContainerLink> link;
  std::function<void()> release;
};

std::vector<PendingRelease>& PendingReleases() {
  static std::vector<PendingRelease> pending;
  return pending;
}

void ReleaseWhenIdle(PendingRelease release);

void CALLBACK RunPendingReleases(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  std::vector<PendingRelease> due = std::move(PendingReleases());
  PendingReleases().clear();
  for (PendingRelease& item : due) {
    // A modal loop inside one of the core's handlers runs timers too.
    if (item.link->calls_into_core > 0) {
      ReleaseWhenIdle(std::move(item));
    } else {
      item.release();
    }
  }
}

void ReleaseWhenIdle(PendingRelease release) {
  PendingReleases().push_back(std::move(release));
  SetTimer(nullptr, 0, 0, RunPendingReleases);
}

// The control needs OLE on its thread, not COM alone: pages take drops and use the clipboard
// through it. Kept for the life of the user-interface thread.
void UseOleOnThisThread() {
  static bool initialised = false;
  if (!initialised) initialised = SUCCEEDED(OleInitialize(nullptr));
}

// The views of the user-interface thread, for the loop's key messages.
std::vector<WebBrowserHost*>& LiveHosts() {
  static std::vector<WebBrowserHost*> hosts;
  return hosts;
}

bool IsFunctionKey(const MSG& message) {
  return message.wParam >= VK_F1 && message.wParam <= VK_F24 && message.message != WM_CHAR &&
         message.message != WM_SYSCHAR;
}

bool IsCtrlGesture(WPARAM key) {
  switch (key) {
    case 'N':
    case 'O':
    case 'P':
    case 'F':
    case 'L':
    case '0':
    case VK_NUMPAD0:
    case VK_OEM_PLUS:
    case VK_OEM_MINUS:
    case VK_ADD:
    case VK_SUBTRACT:
      return true;
    default:
      return false;
  }
}

BSTR AllocateBstr(const std::wstring& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The object's identity, by which COM objects are compared; null for none.
ComPtr<IUnknown> IdentityOf(IUnknown* object) {
  ComPtr<IUnknown> identity;
  if (object != nullptr) object->QueryInterface(IID_PPV_ARGS(&identity));
  return identity;
}

// The document a frame (its WebBrowser object) shows now; null when it has none.
ComPtr<IHTMLDocument2> DocumentOf(IDispatch* frame) {
  ComPtr<IWebBrowser2> browser;
  ComPtr<IDispatch> document;
  ComPtr<IHTMLDocument2> html;
  if (frame == nullptr || FAILED(frame->QueryInterface(IID_PPV_ARGS(&browser))) ||
      FAILED(browser->get_Document(&document)) || !document || FAILED(document.As(&html))) {
    return nullptr;
  }
  return html;
}

}  // namespace

bool IsBrowserGesture(const MSG& message, bool control_held) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const WPARAM key = message.wParam;
  const bool alt_held = (HIWORD(message.lParam) & KF_ALTDOWN) != 0;
  if (key == VK_BACK || (key >= VK_BROWSER_BACK && key <= VK_BROWSER_HOME)) return true;
  if (alt_held && (key == VK_LEFT || key == VK_RIGHT)) return true;
  return control_held && !alt_held && IsCtrlGesture(key);
}

std::unique_ptr<WebBrowserHost> WebBrowserHost::Create(HWND parent, const WebViewSpec& spec,
                                                       WebViewEvents& events) {
  UseNewestBrowserEngine();
  UseOleOnThisThread();
  std::unique_ptr<WebBrowserHost> host(new WebBrowserHost(parent, spec, events));
  if (!host->Embed()) return nullptr;
  return host;
}

WebBrowserHost::WebBrowserHost(HWND parent, const WebViewSpec& spec, WebViewEvents& events)
    : parent_(parent),
      silent_(spec.silent),
      events_(events),
      bounds_(spec.bounds),
      link_(std::make_shared<ContainerLink>()) {
  link_->container = this;
  site_.Attach(new BrowserSite(link_));
}

bool WebBrowserHost::Embed() {
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&object_)))) {
    return false;
  }
  if (FAILED(object_->SetClientSite(site_.Get())) || FAILED(object_.As(&browser_))) return false;
  browser_->put_Silent(silent_ ? VARIANT_TRUE : VARIANT_FALSE);
  // A file or link dropped on a page would replace the game with it.
  browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  RECT placement = Placement();
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, parent_,
                             &placement)) ||
      FAILED(object_.As(&in_place_)) || FAILED(in_place_->GetWindow(&window_))) {
    return false;
  }
  in_place_->SetObjectRects(&placement, &placement);
  // The core's controls and panels lie over the page: it paints around them.
  SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | WS_CLIPSIBLINGS);
  // Without its events nothing could stop a navigation: no view then.
  ComPtr<IConnectionPointContainer> points;
  if (FAILED(object_.As(&points)) ||
      FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &events_point_)) ||
      FAILED(events_point_->Advise(static_cast<IDispatch*>(site_.Get()), &events_cookie_))) {
    events_point_.Reset();
    return false;
  }
  page_mouse_.emplace(window_, [this](bool pressed, Point screen, bool shift) {
    return events_.OnPageRightButton(pressed, screen, shift);
  });
  LiveHosts().push_back(this);
  return true;
}

WebBrowserHost::~WebBrowserHost() {
  std::erase(LiveHosts(), this);
  bridge_ = nullptr;
  page_mouse_.reset();
  ForgetDocuments(nullptr);
  LetGoOfMainDocument();
  link_->container = nullptr;
  std::function<void()> release = [object = object_, in_place = in_place_, point = events_point_,
                                   cookie = events_cookie_] {
    if (point) point->Unadvise(cookie);
    if (in_place) in_place->InPlaceDeactivate();
    if (object) {
      object->Close(OLECLOSE_NOSAVE);
      object->SetClientSite(nullptr);
    }
  };
  if (link_->calls_into_core > 0) {
    ReleaseWhenIdle({link_, std::move(release)});
  } else {
    release();
  }
}

void WebBrowserHost::LetGoOfMainDocument() {
  if (!browser_) return;
  ComPtr<IDispatch> document;
  ComPtr<ICustomDoc> custom;
  if (SUCCEEDED(browser_->get_Document(&document)) && document && SUCCEEDED(document.As(&custom))) {
    custom->SetUIHandler(nullptr);
  }
}

RECT WebBrowserHost::Placement() const {
  const Rect device = DpiScale::OfWindow(parent_).ToDevice(bounds_);
  if (device.Empty()) return RECT{device.left, device.top, device.left, device.top};
  return RECT{device.left, device.top, device.right, device.bottom};
}

void WebBrowserHost::Navigate(const std::string& url) {
  const std::optional<std::wstring> wide = Widen(url);
  if (!wide) return;
  BSTR address = AllocateBstr(*wide);
  VARIANT absent;
  VariantInit(&absent);
  // The core may let go of the view from inside the navigation's BeforeNavigate2.
  const ComPtr<IWebBrowser2> browser = browser_;
  browser->Navigate(address, &absent, &absent, &absent, &absent);
  SysFreeString(address);
}

void WebBrowserHost::SetBounds(const Rect& client) {
  bounds_ = client;
  RECT placement = Placement();
  in_place_->SetObjectRects(&placement, &placement);
  TellChildLayoutChanged(window_);
}

void WebBrowserHost::SetRedraw(bool on) {
  ShowWindow(window_, on ? SW_SHOWNA : SW_HIDE);
  TellChildLayoutChanged(window_);
}

void WebBrowserHost::SetBridge(ScriptBridge* bridge, const TrustedHost& trusted) {
  // Documents that got the previous object keep it, cut off.
  for (const FrameDocument& document : documents_) document.handler->CutOffExternal();
  bridge_ = nullptr;
  trusted_.reset();
  if (bridge == nullptr || trusted.host.empty()) return;
  bridge_ = bridge;
  trusted_ = trusted;
}

bool WebBrowserHost::Trusts(const std::wstring& document_url) const {
  return trusted_ && IsTrustedDocument(Narrow(document_url), *trusted_);
}

void WebBrowserHost::ForgetDocuments(IUnknown* frame) {
  std::erase_if(documents_, [frame](const FrameDocument& document) {
    if (frame != nullptr && document.frame.Get() != frame) return false;
    document.handler->LetGoOfDocument();
    return true;
  });
}

void WebBrowserHost::CallPageFunction(const std::string& function,
                                      const std::vector<std::string>& arguments) {
  // Judged by the main frame's document as it names itself now, whatever brought it.
  const ComPtr<IHTMLDocument2> document = DocumentOf(browser_.Get());
  if (!document) return;
  const std::optional<std::wstring> address = AddressOf(*document.Get());
  ComPtr<IDispatch> script;
  if (!address || !Trusts(*address) || FAILED(document->get_Script(&script)) || !script) return;
  std::optional<std::wstring> name = Widen(function);
  if (!name) return;
  LPOLESTR names[] = {name->data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id))) return;
  // Last argument first, all as strings.
  std::vector<VARIANT> block(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    VARIANT& value = block[arguments.size() - 1 - i];
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = AllocateBstr(WidenForDisplay(arguments[i]));
  }
  DISPPARAMS parameters{block.data(), nullptr, static_cast<UINT>(block.size()), 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argument_error = static_cast<UINT>(-1);
  script->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, &result, &exception,
                 &argument_error);
  VariantClear(&result);
  for (VARIANT& value : block) VariantClear(&value);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

// The control's own activation puts the keyboard in its document; a control that leaves the
// focus outside (Wine's does) gets it on its window.
void WebBrowserHost::Focus() {
  RECT placement = Placement();
  object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.Get(), 0, parent_, &placement);
  const HWND focus = GetFocus();
  if (focus != window_ && !IsChild(window_, focus)) SetFocus(window_);
}

bool WebBrowserHost::TranslateKey(const MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || IsFunctionKey(message) ||
      IsBrowserGesture(message, GetKeyState(VK_CONTROL) < 0)) {
    return false;
  }
  for (WebBrowserHost* host : LiveHosts()) {
    if (message.hwnd != host->window_ && !IsChild(host->window_, message.hwnd)) continue;
    // Held here: the control may run page script that makes the core let go of the view.
    ComPtr<IOleInPlaceActiveObject> active;
    if (FAILED(host->object_.As(&active))) return false;
    MSG copy = message;
    return active->TranslateAccelerator(&copy) == S_OK;
  }
  return false;
}

// Sub-frames have WebBrowser objects of their own: only the control's own is the main frame.
bool WebBrowserHost::IsMainFrame(IDispatch* frame) const {
  const ComPtr<IUnknown> identity = IdentityOf(frame);
  // MinGW's ComPtr has no ==: the raw pointers are compared.
  return identity && identity.Get() == IdentityOf(browser_.Get()).Get();
}

ScriptBridge* WebBrowserHost::BridgeFor(const std::wstring& document_url) {
  return Trusts(document_url) ? bridge_ : nullptr;
}

bool WebBrowserHost::BeforeNavigate(IDispatch* frame, const std::wstring& url) {
  const std::string address = Narrow(url);
  // Whatever the core would say: no frame of any view loads anything but the web.
  if (!IsLoadableAddress(address)) return true;
  return events_.OnBeforeNavigate(address, IsMainFrame(frame));
}

// Each new document of each frame gets a UI handler and, through it, a window.external of its
// own. The frame's document before it has gone, and with the main frame's every frame's.
void WebBrowserHost::NavigateComplete(IDispatch* frame, const std::wstring&) {
  const ComPtr<IUnknown> frame_identity = IdentityOf(frame);
  if (!frame_identity) return;
  const ComPtr<IHTMLDocument2> document = DocumentOf(frame);
  const ComPtr<IUnknown> document_identity = IdentityOf(document.Get());
  const bool same_document = std::ranges::any_of(documents_, [&](const FrameDocument& known) {
    return known.frame.Get() == frame_identity.Get() &&
           known.document.Get() == document_identity.Get();
  });
  // A navigation inside the page keeps its document.
  if (document && same_document) return;
  ForgetDocuments(IsMainFrame(frame) ? nullptr : frame_identity.Get());
  ComPtr<ICustomDoc> custom;
  if (!document || FAILED(document.As(&custom))) return;
  ComPtr<DocHostUiHandler> handler;
  handler.Attach(new DocHostUiHandler(link_, document));
  custom->SetUIHandler(handler.Get());
  documents_.push_back({frame_identity, document_identity, handler});
}

void WebBrowserHost::DocumentComplete(IDispatch* frame, const std::wstring& url) {
  events_.OnDocumentComplete(Narrow(url), IsMainFrame(frame));
}

void WebBrowserHost::NewWindow(const std::wstring& url) { events_.OnNewWindow(Narrow(url)); }

}  // namespace launcher::platform::win32_backend
