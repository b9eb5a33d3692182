#pragma once

#include <unknwn.h>

namespace launcher::platform::win32_backend {

// Reference counting for the COM objects we hand out: each lives while anyone holds it. What an
// object serves from its host is cut off separately, when the host goes, so that a page or the
// control keeping a reference never reaches freed memory. All calls come on the user-interface
// thread (a single-threaded apartment), so the count needs no interlocking.
//
// COM interfaces have no destructors; objects are deleted only here, through our own virtual
// one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

  // The QueryInterface answer that hands out `face`.
  template <typename Interface>
  HRESULT Offer(Interface* face, void** out) {
    AddRef();
    *out = face;
    return S_OK;
  }

 private:
  ULONG count_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace launcher::platform::win32_backend
