#pragma once

#include <mshtmhst.h>

#include <memory>
#include <optional>
#include <string>

#include "win32/browser_container.h"
#include "win32/com_object.h"

namespace launcher::platform::win32_backend {

// Document flags of every page: dialog-like and themed, no 3-D border, no scroll bars,
// windowless select controls.
inline constexpr DWORD kDocumentHostFlags = DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER |
                                            DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_THEME |
                                            DOCHOSTUIFLAG_USE_WINDOWLESS_SELECTCONTROL;

// How one document presents itself: no context menu, the flags above, and window.external
// only when the document comes from the origin the host trusts. Without a fixed address it
// speaks for whatever the main frame shows at the time of the call.
class DocHostUiHandler final : public ComObject<IDocHostUIHandler> {
 public:
  DocHostUiHandler(std::shared_ptr<ContainerLink> link, std::optional<std::wstring> document_url);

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
  const std::optional<std::wstring> document_url_;
};

}  // namespace launcher::platform::win32_backend
