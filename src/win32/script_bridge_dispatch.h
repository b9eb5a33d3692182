#pragma once

#include <oaidl.h>

#include <memory>

#include "platform/web_view.h"
#include "win32/browser_container.h"
#include "win32/com_object.h"

namespace launcher::platform::win32_backend {

// window.external: page script's calls reach the core's ScriptBridge, until the host cuts it
// off. A page may keep the object long after; from then on every call answers an error.
class ScriptBridgeDispatch final : public ComObject<IDispatch> {
 public:
  ScriptBridgeDispatch(std::shared_ptr<ContainerLink> link, ScriptBridge& bridge);

  void CutOff() { bridge_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  std::shared_ptr<ContainerLink> link_;
  ScriptBridge* bridge_;
};

}  // namespace launcher::platform::win32_backend
