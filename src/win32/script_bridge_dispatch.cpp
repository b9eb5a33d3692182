#include "win32/script_bridge_dispatch.h"

#include <wrl/client.h>

#include <string>
#include <utility>
#include <vector>

#include "win32/variant_values.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

// The low 32 bits of what the variant carries, whatever its type says: a fractional number
// gives the low half of its bits, as reading it as a 4-byte integer would.
int32_t PayloadOf(const VARIANT& value) {
  switch (value.vt) {
    case VT_I1:
      return value.cVal;
    case VT_UI1:
      return value.bVal;
    case VT_I2:
      return value.iVal;
    case VT_UI2:
      return value.uiVal;
    case VT_BOOL:
      return value.boolVal;
    case VT_EMPTY:
    case VT_NULL:
      return 0;
    default:
      return static_cast<int32_t>(value.lVal);
  }
}

ScriptValue::Type TypeOf(VARTYPE type) {
  switch (type) {
    case VT_BSTR:
      return ScriptValue::Type::kString;
    case VT_INT:
    case VT_UINT:
      return ScriptValue::Type::kInt;
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return ScriptValue::Type::kNumber;
    default:
      return ScriptValue::Type::kOther;
  }
}

// A script argument as the core reads it; by-reference variants are followed.
ScriptValue ScriptValueOf(const VARIANT& given) {
  const VARIANT& value = Referenced(given);
  ScriptValue result;
  result.type = TypeOf(value.vt);
  if (result.type == ScriptValue::Type::kString) {
    if (value.bstrVal != nullptr) {
      result.text = Narrow(std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal)));
    }
  } else {
    result.payload = PayloadOf(value);
  }
  return result;
}

// The positional arguments of a call in call order (COM hands them last first).
std::vector<ScriptValue> CallArguments(const DISPPARAMS* parameters) {
  std::vector<ScriptValue> arguments;
  if (parameters == nullptr || parameters->rgvarg == nullptr) return arguments;
  // Named arguments stand first in the block; the positional ones follow, last first.
  for (UINT i = parameters->cArgs; i > parameters->cNamedArgs; --i) {
    arguments.push_back(ScriptValueOf(parameters->rgvarg[i - 1]));
  }
  return arguments;
}

}  // namespace

ScriptBridgeDispatch::ScriptBridgeDispatch(std::shared_ptr<ContainerLink> link,
                                           ScriptBridge& bridge)
    : link_(std::move(link)), bridge_(&bridge) {}

HRESULT ScriptBridgeDispatch::QueryInterface(REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (id == IID_IUnknown || id == IID_IDispatch) return Offer(static_cast<IDispatch*>(this), out);
  return E_NOINTERFACE;
}

HRESULT ScriptBridgeDispatch::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ScriptBridgeDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT ScriptBridgeDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (names[0] == nullptr) return E_NOTIMPL;
  // The core's member names are its own; a name it does not know is missing to script.
  const std::optional<int> id = bridge_->GetIdOfName(Narrow(names[0]));
  if (!id) return E_NOTIMPL;
  ids[0] = *id;
  return S_OK;
}

HRESULT ScriptBridgeDispatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                     VARIANT*, EXCEPINFO*, UINT*) {
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const std::vector<ScriptValue> arguments = CallArguments(parameters);
  // The core may let go of the view, and with it of this object, during the call.
  const Microsoft::WRL::ComPtr<IDispatch> keep(this);
  CoreCallScope scope(link_);
  return bridge_->Invoke(id, arguments);
}

}  // namespace launcher::platform::win32_backend
