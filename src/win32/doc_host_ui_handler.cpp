/*
 * Answers MSHTML's questions about how a hosted document is shown and what it may reach. Calls
 * that end in E_NOTIMPL leave the control's own behaviour in place; the others turn off the
 * context menu, set the host flags, refuse drops and hand out window.external. GetExternal joins
 * the shared container link, the document's present address and one kept dispatch object, which
 * lasts until CutOffExternal drops it.
 */
#include "win32/doc_host_ui_handler.h"

#include <utility>

namespace launcher::platform::win32_backend {

namespace {

// Takes no drop: a file or link dropped on a document would replace the game with it.
class DropRefusal final : public ComObject<IDropTarget> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (id == IID_IUnknown || id == IID_IDropTarget)
      return Offer(static_cast<IDropTarget*>(this), out);
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    return Refuse(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    return Refuse(effect);
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    return Refuse(effect);
  }

 private:
  // OLE passes in the effects the source allows, so S_OK alone would leave them standing; writing
  // DROPEFFECT_NONE is what refuses.
  static HRESULT Refuse(DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
};

}  // namespace

std::optional<std::wstring> AddressOf(IHTMLDocument2& document) {
  BSTR address = nullptr;
  if (FAILED(document.get_URL(&address)) || address == nullptr) return std::nullopt;
  // The BSTR is the caller's to free, so it is copied first. Its own length is used, which keeps
  // any embedded null character.
  std::wstring text(address, SysStringLen(address));
  SysFreeString(address);
  return text;
}

DocHostUiHandler::DocHostUiHandler(std::shared_ptr<ContainerLink> link,
                                   Microsoft::WRL::ComPtr<IHTMLDocument2> document)
    : link_(std::move(link)), document_(std::move(document)) {}

void DocHostUiHandler::CutOffExternal() {
  // Cut off before release: a script may still hold its own reference, and dropping ours would not
  // silence that object.
  if (external_) external_->CutOff();
  external_.Reset();
}

// Breaks a cycle of references, since document and handler hold each other. GetExternal declines
// from then on because document_ is null.
void DocHostUiHandler::LetGoOfDocument() {
  CutOffExternal();
  document_.Reset();
}

HRESULT DocHostUiHandler::QueryInterface(REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (id == IID_IUnknown || id == IID_IDocHostUIHandler) {
    return Offer(static_cast<IDocHostUIHandler*>(this), out);
  }
  return E_NOINTERFACE;
}

// S_OK tells MSHTML that the host has dealt with the menu, so it shows none; E_NOTIMPL would bring
// up its default one.
HRESULT DocHostUiHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

HRESULT DocHostUiHandler::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr) return E_POINTER;
  info->cbSize = sizeof(DOCHOSTUIINFO);
  info->dwFlags = kDocumentHostFlags;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

HRESULT DocHostUiHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                 IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
  return E_NOTIMPL;
}

HRESULT DocHostUiHandler::HideUI() { return E_NOTIMPL; }

HRESULT DocHostUiHandler::UpdateUI() { return E_NOTIMPL; }

HRESULT DocHostUiHandler::EnableModeless(BOOL) { return E_NOTIMPL; }

HRESULT DocHostUiHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT DocHostUiHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT DocHostUiHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }

// MSHTML handles every key itself.
HRESULT DocHostUiHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return E_NOTIMPL; }

HRESULT DocHostUiHandler::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key != nullptr) *key = nullptr;
  return E_NOTIMPL;
}

// Hands the caller a new refusal on each call and keeps no reference to it. The control's own
// target, the first argument, is passed over.
HRESULT DocHostUiHandler::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (target == nullptr) return E_POINTER;
  *target = new DropRefusal();
  return S_OK;
}

HRESULT DocHostUiHandler::GetExternal(IDispatch** external) {
  if (external == nullptr) return E_POINTER;
  *external = nullptr;
  BrowserContainer* container = link_->container;
  if (container == nullptr || !document_) return E_NOTIMPL;
  // Asked of the document each time, never taken from the navigation that brought it: a
  // document's address can change under it (document.open, history.pushState).
  const std::optional<std::wstring> address = AddressOf(*document_.Get());
  ScriptBridge* bridge = address ? container->BridgeFor(*address) : nullptr;
  // An address without a bridge also silences the object given out earlier, so a script that kept
  // it loses access too.
  if (bridge == nullptr) {
    CutOffExternal();
    return E_NOTIMPL;
  }
  // A kept object is given out again, so the bridge found above is bound just when none is kept.
  // Attach takes over the new object's first reference; CopyTo adds one for the caller.
  if (!external_) external_.Attach(new ScriptBridgeDispatch(link_, *bridge));
  return external_.CopyTo(external);
}

HRESULT DocHostUiHandler::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  if (translated != nullptr) *translated = nullptr;
  return E_NOTIMPL;
}

HRESULT DocHostUiHandler::FilterDataObject(IDataObject*, IDataObject** filtered) {
  if (filtered != nullptr) *filtered = nullptr;
  return E_NOTIMPL;
}

}  // namespace launcher::platform::win32_backend
