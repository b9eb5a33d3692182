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
  static HRESULT Refuse(DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
};

}  // namespace

DocHostUiHandler::DocHostUiHandler(std::shared_ptr<ContainerLink> link,
                                   std::optional<std::wstring> document_url)
    : link_(std::move(link)), document_url_(std::move(document_url)) {}

HRESULT DocHostUiHandler::QueryInterface(REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (id == IID_IUnknown || id == IID_IDocHostUIHandler) {
    return Offer(static_cast<IDocHostUIHandler*>(this), out);
  }
  return E_NOINTERFACE;
}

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

HRESULT DocHostUiHandler::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (target == nullptr) return E_POINTER;
  *target = new DropRefusal();
  return S_OK;
}

HRESULT DocHostUiHandler::GetExternal(IDispatch** external) {
  if (external == nullptr) return E_POINTER;
  *external = nullptr;
  BrowserContainer* container = link_->container;
  if (container == nullptr) return E_NOTIMPL;
  Microsoft::WRL::ComPtr<IDispatch> bridge =
      container->ExternalFor(document_url_ ? *document_url_ : container->MainDocumentUrl());
  if (!bridge) return E_NOTIMPL;
  *external = bridge.Detach();
  return S_OK;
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
