#pragma once

#include <mshtmhst.h>
#include <mshtml.h>
#include <wrl/client.h>

#include <memory>
#include <optional>
#include <string>

#include "win32/browser_container.h"
#include "win32/com_object.h"
#include "win32/script_bridge_dispatch.h"

namespace launcher::platform::win32_backend {

// Document flags of every page: dialog-like and themed, no 3-D border, no scroll bars,
// windowless select controls, zoomed by the display's DPI as the skin around it is.
inline constexpr DWORD kDocumentHostFlags =
    DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO |
    DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_USE_WINDOWLESS_SELECTCONTROL | DOCHOSTUIFLAG_DPI_AWARE;

// The address a document names for itself now; nothing when it names none.
std::optional<std::wstring> AddressOf(IHTMLDocument2& document);

// How one document presents itself: no context menu and the flags above. window.external is
// the document's own object, given while the document's address, read each time the page asks,
// is one the host trusts. Without a document (the control's fallback for documents that have no
// handler of their own yet) there is no window.external.
class DocHostUiHandler final : public ComObject<IDocHostUIHandler> {
 public:
  DocHostUiHandler(std::shared_ptr<ContainerLink> link,
                   Microsoft::WRL::ComPtr<IHTMLDocument2> document);

  // The document's window.external answers nothing from now on; a later one reaches the host's
  // bridge of that time.
  void CutOffExternal();
  // The document has gone from its frame: no window.external again, and the document, which
  // holds this handler, is let go of.
  void LetGoOfDocument();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override;
  HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                   IOleInPlaceFrame*, IOleInPlaceUIWindow*) override;
  HRESULT STDMETHODCALLTYPE HideUI() override;
  HRESULT STDMETHODCALLTYPE UpdateUI() override;
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override;
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override;
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override;
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override;
  HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
  HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override;
  HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** filtered) override;

 private:
  std::shared_ptr<ContainerLink> link_;
  Microsoft::WRL::ComPtr<IHTMLDocument2> document_;
  Microsoft::WRL::ComPtr<ScriptBridgeDispatch> external_;
};

}  // namespace launcher::platform::win32_backend
