// The interfaces' C layout: structures of function pointers, filled member by member.
#define CINTERFACE
#include "stand_in_frame.h"

#include <windows.h>

#include <exdisp.h>
#include <mshtmhst.h>
#include <mshtml.h>

#include <initializer_list>

namespace launcher::testing {
namespace {

// Not in MinGW's uuid library.
constexpr IID kCustomDocId = {
    0x3050f3f0, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

// The COM identity rules for an object with one interface part: `part` answers for `ids`.
template <typename Part>
HRESULT OfferPart(Part* part, REFIID asked, std::initializer_list<const IID*> ids, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  for (const IID* id : ids) {
    if (IsEqualIID(asked, *id)) {
      part->lpVtbl->AddRef(part);
      *out = part;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

struct Document;

// ICustomDoc, a second part of the document.
struct CustomPart {
  ICustomDoc face;
  Document* document;
};

struct Document {
  IHTMLDocument2 face;
  CustomPart custom;
  ULONG references;
  BSTR address;
  IDocHostUIHandler* handler;
};

Document* DocumentOf(IHTMLDocument2* face) { return reinterpret_cast<Document*>(face); }
Document* DocumentOf(ICustomDoc* face) { return reinterpret_cast<CustomPart*>(face)->document; }

ULONG STDMETHODCALLTYPE AddDocumentReference(IHTMLDocument2* face) {
  return ++DocumentOf(face)->references;
}

ULONG STDMETHODCALLTYPE ReleaseDocument(IHTMLDocument2* face) {
  Document* document = DocumentOf(face);
  const ULONG left = --document->references;
  if (left == 0) {
    if (document->handler != nullptr) document->handler->lpVtbl->Release(document->handler);
    SysFreeString(document->address);
    delete document;
  }
  return left;
}

HRESULT STDMETHODCALLTYPE QueryDocument(IHTMLDocument2* face, REFIID id, void** out) {
  if (out != nullptr && IsEqualIID(id, kCustomDocId)) {
    AddDocumentReference(face);
    *out = &DocumentOf(face)->custom.face;
    return S_OK;
  }
  return OfferPart(face, id,
                   {&IID_IUnknown, &IID_IDispatch, &IID_IHTMLDocument, &IID_IHTMLDocument2}, out);
}

HRESULT STDMETHODCALLTYPE GetAddress(IHTMLDocument2* face, BSTR* address) {
  if (address == nullptr) return E_POINTER;
  const BSTR own = DocumentOf(face)->address;
  *address = SysAllocStringLen(own, SysStringLen(own));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE QueryCustom(ICustomDoc* face, REFIID id, void** out) {
  return QueryDocument(&DocumentOf(face)->face, id, out);
}

ULONG STDMETHODCALLTYPE AddCustomReference(ICustomDoc* face) {
  return AddDocumentReference(&DocumentOf(face)->face);
}

ULONG STDMETHODCALLTYPE ReleaseCustom(ICustomDoc* face) {
  return ReleaseDocument(&DocumentOf(face)->face);
}

HRESULT STDMETHODCALLTYPE SetUiHandler(ICustomDoc* face, IDocHostUIHandler* handler) {
  Document* document = DocumentOf(face);
  if (handler != nullptr) handler->lpVtbl->AddRef(handler);
  if (document->handler != nullptr) document->handler->lpVtbl->Release(document->handler);
  document->handler = handler;
  return S_OK;
}

IHTMLDocument2Vtbl* DocumentMembers() {
  static IHTMLDocument2Vtbl members = [] {
    IHTMLDocument2Vtbl filled{};
    filled.QueryInterface = QueryDocument;
    filled.AddRef = AddDocumentReference;
    filled.Release = ReleaseDocument;
    filled.get_URL = GetAddress;
    return filled;
  }();
  return &members;
}

ICustomDocVtbl* CustomMembers() {
  static ICustomDocVtbl members{QueryCustom, AddCustomReference, ReleaseCustom, SetUiHandler};
  return &members;
}

Document* NewDocument(const std::wstring& url) {
  Document* document = new Document{};
  document->face.lpVtbl = DocumentMembers();
  document->custom.face.lpVtbl = CustomMembers();
  document->custom.document = document;
  document->references = 1;
  document->address = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
  return document;
}

}  // namespace

struct StandInFrameObject {
  IWebBrowser2 face;
  ULONG references;
  Document* document;
};

namespace {

using Frame = StandInFrameObject;

Frame* FrameOf(IWebBrowser2* face) { return reinterpret_cast<Frame*>(face); }

ULONG STDMETHODCALLTYPE AddFrameReference(IWebBrowser2* face) {
  return ++FrameOf(face)->references;
}

ULONG STDMETHODCALLTYPE ReleaseFrame(IWebBrowser2* face) {
  Frame* frame = FrameOf(face);
  const ULONG left = --frame->references;
  if (left == 0) {
    if (frame->document != nullptr) ReleaseDocument(&frame->document->face);
    delete frame;
  }
  return left;
}

HRESULT STDMETHODCALLTYPE QueryFrame(IWebBrowser2* face, REFIID id, void** out) {
  return OfferPart(
      face, id,
      {&IID_IUnknown, &IID_IDispatch, &IID_IWebBrowser, &IID_IWebBrowserApp, &IID_IWebBrowser2},
      out);
}

HRESULT STDMETHODCALLTYPE GetFrameDocument(IWebBrowser2* face, IDispatch** document) {
  if (document == nullptr) return E_POINTER;
  Document* current = FrameOf(face)->document;
  *document = nullptr;
  if (current == nullptr) return S_FALSE;
  AddDocumentReference(&current->face);
  *document = reinterpret_cast<IDispatch*>(&current->face);
  return S_OK;
}

IWebBrowser2Vtbl* FrameMembers() {
  static IWebBrowser2Vtbl members = [] {
    IWebBrowser2Vtbl filled{};
    filled.QueryInterface = QueryFrame;
    filled.AddRef = AddFrameReference;
    filled.Release = ReleaseFrame;
    filled.get_Document = GetFrameDocument;
    return filled;
  }();
  return &members;
}

}  // namespace

StandInFrame::StandInFrame() : frame_(new StandInFrameObject{}) {
  frame_->face.lpVtbl = FrameMembers();
  frame_->references = 1;
}

StandInFrame::~StandInFrame() { ReleaseFrame(&frame_->face); }

void* StandInFrame::Dispatch() const { return &frame_->face; }

void StandInFrame::Load(const std::wstring& url) {
  if (frame_->document != nullptr) ReleaseDocument(&frame_->document->face);
  frame_->document = NewDocument(url);
}

void StandInFrame::ChangeAddress(const std::wstring& url) {
  Document* document = frame_->document;
  if (document == nullptr) return;
  SysFreeString(document->address);
  document->address = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
}

void* StandInFrame::Handler() const {
  return frame_->document != nullptr ? frame_->document->handler : nullptr;
}

}  // namespace launcher::testing
