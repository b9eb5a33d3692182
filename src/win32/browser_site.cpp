/*
 * Answers the browser control's calls on its host: requests for interfaces, the window and
 * rectangle to live in, ambient settings and navigation events. Whatever depends on the host is
 * read through link_->container at the time of the call, so calls that arrive after the host has
 * gone still return, with a failure, a default or no action. Invoke splits dispatch IDs by sign
 * between AmbientProperty and Event. Event passes navigation on to the container inside a
 * CoreCallScope and carries a refusal back to the control in the event's cancel argument.
 */
#include "win32/browser_site.h"

#include <exdisp.h>
#include <exdispid.h>
#include <idispids.h>
#include <mshtmdid.h>
#include <olectl.h>

#include <utility>

#include "win32/variant_values.h"

namespace launcher::platform::win32_backend {

// The one instantiation behind the header's extern template declaration; without it AddRef and
// Release would have no definition to link against.
template class ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame, IDispatch>;

namespace {

// Pictures, videos and background sounds as usual, but no ActiveX control is downloaded or
// run and no behaviour attached: a page, or a frame of someone else's in it, reaches no native
// code through them. A silent view also keeps the engine's own dialogs away.
LONG DownloadControl(bool silent) {
  LONG flags = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_RUNACTIVEXCTLS |
               DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_BEHAVIORS;
  if (silent) flags |= DLCTL_SILENT;
  return flags;
}

// VariantInit, not VariantClear: the caller's result may be uninitialised, and clearing it would
// free whatever its stray bytes point to.
HRESULT AnswerLong(VARIANT* result, LONG value) {
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
  return S_OK;
}

HRESULT AnswerBool(VARIANT* result, bool value) {
  VariantInit(result);
  result->vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored here directly.
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

}  // namespace

BrowserSite::BrowserSite(std::shared_ptr<ContainerLink> link) : link_(std::move(link)) {
  // Attach adopts the new object's first reference without adding another, which nobody would
  // release.
  fallback_handler_.Attach(new DocHostUiHandler(link_, nullptr));
}

HRESULT BrowserSite::QueryInterface(REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Several bases bring an IUnknown of their own. COM compares objects by this pointer, so
  // IUnknown must be answered through the same base each time.
  if (id == IID_IUnknown || id == IID_IOleClientSite) {
    return Offer(static_cast<IOleClientSite*>(this), out);
  }
  if (id == IID_IOleWindow || id == IID_IOleInPlaceSite) {
    return Offer(static_cast<IOleInPlaceSite*>(this), out);
  }
  if (id == IID_IOleInPlaceUIWindow || id == IID_IOleInPlaceFrame) {
    return Offer(static_cast<IOleInPlaceFrame*>(this), out);
  }
  // The event interface is a pure dispatch interface, with no methods beyond IDispatch, so the
  // same pointer serves both.
  if (id == IID_IDispatch || id == DIID_DWebBrowserEvents2) {
    return Offer(static_cast<IDispatch*>(this), out);
  }
  if (id == IID_IDocHostUIHandler) return fallback_handler_.CopyTo(IID_IDocHostUIHandler, out);
  return E_NOINTERFACE;
}

HRESULT BrowserSite::SaveObject() { return E_NOTIMPL; }

HRESULT BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserSite::GetContainer(IOleContainer** container) {
  if (container != nullptr) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT BrowserSite::ShowObject() { return S_OK; }

HRESULT BrowserSite::OnShowWindow(BOOL) { return S_OK; }

HRESULT BrowserSite::RequestNewObjectLayout() { return E_NOTIMPL; }

HRESULT BrowserSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  BrowserContainer* container = link_->container;
  *window = container != nullptr ? container->ParentWindow() : nullptr;
  return container != nullptr ? S_OK : E_FAIL;
}

HRESULT BrowserSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// S_FALSE refuses activation, which could not get a window or rectangle without the host.
HRESULT BrowserSite::CanInPlaceActivate() { return link_->container != nullptr ? S_OK : S_FALSE; }

HRESULT BrowserSite::OnInPlaceActivate() { return S_OK; }

HRESULT BrowserSite::OnUIActivate() { return S_OK; }

HRESULT BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                      LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (frame == nullptr || doc == nullptr || position == nullptr || clip == nullptr ||
      info == nullptr) {
    return E_POINTER;
  }
  *frame = nullptr;
  *doc = nullptr;
  // Both interface pointers are already null here, so a failure leaves the control nothing to
  // release.
  BrowserContainer* container = link_->container;
  if (container == nullptr) return E_FAIL;
  // The frame goes out as a counted reference that the control releases. The document window stays
  // null, which tells the control that it is the same as the frame.
  AddRef();
  *frame = this;
  *position = container->Placement();
  *clip = *position;
  info->cb = sizeof(OLEINPLACEFRAMEINFO);
  info->fMDIApp = FALSE;
  info->hwndFrame = container->ParentWindow();
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT BrowserSite::Scroll(SIZE) { return E_NOTIMPL; }

HRESULT BrowserSite::OnUIDeactivate(BOOL) { return S_OK; }

HRESULT BrowserSite::OnInPlaceDeactivate() { return S_OK; }

HRESULT BrowserSite::DiscardUndoState() { return E_NOTIMPL; }

HRESULT BrowserSite::DeactivateAndUndo() { return E_NOTIMPL; }

// The host places the control itself.
HRESULT BrowserSite::OnPosRectChange(LPCRECT) { return S_OK; }

HRESULT BrowserSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }

HRESULT BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

HRESULT BrowserSite::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }

HRESULT BrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

HRESULT BrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }

HRESULT BrowserSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }

HRESULT BrowserSite::RemoveMenus(HMENU) { return E_NOTIMPL; }

HRESULT BrowserSite::SetStatusText(LPCOLESTR) { return S_OK; }

HRESULT BrowserSite::EnableModeless(BOOL) { return S_OK; }

// S_FALSE says the frame did not use the keystroke.
HRESULT BrowserSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// Zero means no type information, in keeping with the E_NOTIMPL of the next two methods: callers
// must know the dispatch IDs already.
HRESULT BrowserSite::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT BrowserSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT BrowserSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                            EXCEPINFO*, UINT*) {
  // Ambient queries need no argument block, so they are answered before the null check.
  if (id < 0) return AmbientProperty(id, result);
  if (parameters == nullptr) return E_INVALIDARG;
  return Event(id, *parameters);
}

HRESULT BrowserSite::AmbientProperty(DISPID id, VARIANT* result) const {
  if (result == nullptr) return E_POINTER;
  BrowserContainer* container = link_->container;
  // Once the host has gone the control is told to be silent.
  const bool silent = container == nullptr || container->Silent();
  switch (id) {
    case DISPID_AMBIENT_DLCONTROL:
      return AnswerLong(result, DownloadControl(silent));
    case DISPID_AMBIENT_SILENT:
      return AnswerBool(result, silent);
    case DISPID_AMBIENT_USERMODE:
      return AnswerBool(result, true);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// The event's arguments stand last first in the block.
HRESULT BrowserSite::Event(DISPID id, DISPPARAMS& parameters) {
  VARIANT* arguments = parameters.rgvarg;
  // A null array counts as no arguments, so each event handled below fails its count check instead
  // of indexing null.
  const UINT count = arguments != nullptr ? parameters.cArgs : 0;
  // The core may let go of the view, and with it of this site, from inside an event.
  const Microsoft::WRL::ComPtr<IDispatch> keep(this);
  CoreCallScope scope(link_);
  // Each case calls the container at most once and leaves it alone afterwards, since that call may
  // have destroyed it.
  BrowserContainer* container = link_->container;
  switch (id) {
    case DISPID_BEFORENAVIGATE2:  // frame, URL, flags, target, post data, headers, cancel
      // Of seven arguments the first, the frame, is at index 6, the URL at 5 and cancel, the last,
      // at 0. True from BeforeNavigate means cancel.
      if (count < 7) return E_INVALIDARG;
      if (container != nullptr &&
          container->BeforeNavigate(DispatchOf(arguments[6]), TextOf(arguments[5]))) {
        SetFlag(arguments[0], true);
      }
      return S_OK;
    case DISPID_NAVIGATECOMPLETE2:  // frame, URL
      if (count < 2) return E_INVALIDARG;
      if (container != nullptr) {
        container->NavigateComplete(DispatchOf(arguments[1]), TextOf(arguments[0]));
      }
      return S_OK;
    case DISPID_DOCUMENTCOMPLETE:  // frame, URL
      if (count < 2) return E_INVALIDARG;
      if (container != nullptr) {
        container->DocumentComplete(DispatchOf(arguments[1]), TextOf(arguments[0]));
      }
      return S_OK;
    // Pages open no windows of the engine's own. Only NewWindow3 names the address; the
    // control fires it as well as NewWindow2.
    case DISPID_NEWWINDOW2:  // new window out, cancel
      if (count < 2) return E_INVALIDARG;
      // Cancelled whether or not the host is still there.
      SetFlag(arguments[0], true);
      return S_OK;
    case DISPID_NEWWINDOW3:  // new window out, cancel, flags, opener's URL, URL
      if (count < 5) return E_INVALIDARG;
      // Cancel is the second of five arguments, hence index 3; the URL, the last, is at 0.
      SetFlag(arguments[3], true);
      if (container != nullptr) container->NewWindow(TextOf(arguments[0]));
      return S_OK;
    default:
      return S_OK;
  }
}

}  // namespace launcher::platform::win32_backend
