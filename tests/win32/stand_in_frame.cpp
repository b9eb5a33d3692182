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

}  // namespace

struct StandInFrameObject {
  IWebBrowser2 face;
  ULONG references;
  Document* document;
};

namespace {

using Frame = StandInFrameObject;

void Destroy(Document* document);
void Destroy(Frame* frame);

// Objects whose first member is their interface part, `face`.
template <typename Object, typename Face>
Object* ObjectOf(Face* face) {
  return reinterpret_cast<Object*>(face);
}

template <typename Object, typename Face>
ULONG STDMETHODCALLTYPE AddReference(Face* face) {
  return ++ObjectOf<Object>(face)->references;
}

template <typename Object, typename Face>
ULONG STDMETHODCALLTYPE Release(Face* face) {
  Object* object = ObjectOf<Object>(face);
  const ULONG left = --object->references;
  if (left == 0) Destroy(object);
  return left;
}

// A table with IUnknown's members filled in and every other member absent.
template <typename Object, typename Members, typename Face>
Members UnknownMembers(HRESULT(STDMETHODCALLTYPE* query)(Face*, REFIID, void**)) {
  Members members{};
  members.QueryInterface = query;
  members.AddRef = AddReference<Object, Face>;
  members.Release = Release<Object, Face>;
  return members;
}

// QueryInterface of an object with one interface part: `face` answers for `ids`.
template <typename Face>
HRESULT Offer(Face* face, REFIID asked, std::initializer_list<const IID*> ids, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  for (const IID* id : ids) {
    if (IsEqualIID(asked, *id)) {
      face->lpVtbl->AddRef(face);
      *out = face;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

BSTR AllocateBstr(const std::wstring& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The document.

HRESULT STDMETHODCALLTYPE QueryDocument(IHTMLDocument2* face, REFIID id, void** out) {
  if (out != nullptr && IsEqualIID(id, kCustomDocId)) {
    AddReference<Document>(face);
    *out = &ObjectOf<Document>(face)->custom.face;
    return S_OK;
  }
  return Offer(face, id, {&IID_IUnknown, &IID_IDispatch, &IID_IHTMLDocument, &IID_IHTMLDocument2},
               out);
}

HRESULT STDMETHODCALLTYPE GetAddress(IHTMLDocument2* face, BSTR* address) {
  if (address == nullptr) return E_POINTER;
  const BSTR own = ObjectOf<Document>(face)->address;
  *address = SysAllocStringLen(own, SysStringLen(own));
  return S_OK;
}

IHTMLDocument2* DocumentFace(ICustomDoc* face) {
  return &ObjectOf<CustomPart>(face)->document->face;
}

HRESULT STDMETHODCALLTYPE QueryCustom(ICustomDoc* face, REFIID id, void** out) {
  return QueryDocument(DocumentFace(face), id, out);
}

ULONG STDMETHODCALLTYPE AddCustomReference(ICustomDoc* face) {
  return AddReference<Document>(DocumentFace(face));
}

ULONG STDMETHODCALLTYPE ReleaseCustom(ICustomDoc* face) {
  return Release<Document>(DocumentFace(face));
}

HRESULT STDMETHODCALLTYPE SetUiHandler(ICustomDoc* face, IDocHostUIHandler* handler) {
  Document* document = ObjectOf<CustomPart>(face)->document;
  if (handler != nullptr) handler->lpVtbl->AddRef(handler);
  if (document->handler != nullptr) document->handler->lpVtbl->Release(document->handler);
  document->handler = handler;
  return S_OK;
}

void Destroy(Document* document) {
  if (document->handler != nullptr) document->handler->lpVtbl->Release(document->handler);
  SysFreeString(document->address);
  delete document;
}

Document* NewDocument(const std::wstring& url) {
  static IHTMLDocument2Vtbl document_members = [] {
    auto members = UnknownMembers<Document, IHTMLDocument2Vtbl>(QueryDocument);
    members.get_URL = GetAddress;
    return members;
  }();
  static ICustomDocVtbl custom_members{QueryCustom, AddCustomReference, ReleaseCustom,
                                       SetUiHandler};
  Document* document = new Document{};
  document->face.lpVtbl = &document_members;
  document->custom.face.lpVtbl = &custom_members;
  document->custom.document = document;
  document->references = 1;
  document->address = AllocateBstr(url);
  return document;
}

// The frame's WebBrowser object.

HRESULT STDMETHODCALLTYPE QueryFrame(IWebBrowser2* face, REFIID id, void** out) {
  return Offer(
      face, id,
      {&IID_IUnknown, &IID_IDispatch, &IID_IWebBrowser, &IID_IWebBrowserApp, &IID_IWebBrowser2},
      out);
}

HRESULT STDMETHODCALLTYPE GetFrameDocument(IWebBrowser2* face, IDispatch** document) {
  if (document == nullptr) return E_POINTER;
  Document* current = ObjectOf<Frame>(face)->document;
  *document = nullptr;
  if (current == nullptr) return S_FALSE;
  AddReference<Document>(&current->face);
  *document = reinterpret_cast<IDispatch*>(&current->face);
  return S_OK;
}

void Destroy(Frame* frame) {
  if (frame->document != nullptr) Release<Document>(&frame->document->face);
  delete frame;
}

}  // namespace

StandInFrame::StandInFrame() : frame_(new StandInFrameObject{}) {
  static IWebBrowser2Vtbl frame_members = [] {
    auto members = UnknownMembers<Frame, IWebBrowser2Vtbl>(QueryFrame);
    members.get_Document = GetFrameDocument;
    return members;
  }();
  frame_->face.lpVtbl = &frame_members;
  frame_->references = 1;
}

StandInFrame::~StandInFrame() { Release<Frame>(&frame_->face); }

void* StandInFrame::Dispatch() const { return &frame_->face; }

void StandInFrame::Load(const std::wstring& url) {
  if (frame_->document != nullptr) Release<Document>(&frame_->document->face);
  frame_->document = NewDocument(url);
}

void StandInFrame::ChangeAddress(const std::wstring& url) {
  Document* document = frame_->document;
  if (document == nullptr) return;
  SysFreeString(document->address);
  document->address = AllocateBstr(url);
}

void* StandInFrame::Handler() const {
  return frame_->document != nullptr ? frame_->document->handler : nullptr;
}

}  // namespace launcher::testing
