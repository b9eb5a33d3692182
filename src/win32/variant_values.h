#pragma once

#include <oaidl.h>

#include <string>

namespace launcher::platform::win32_backend {

// Readers of the variants COM passes, by value or by reference.

inline const VARIANT& Referenced(const VARIANT& value) {
  if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr) return *value.pvarVal;
  return value;
}

// Null when the variant holds no object.
inline IDispatch* DispatchOf(const VARIANT& given) {
  const VARIANT& value = Referenced(given);
  if (value.vt == VT_DISPATCH) return value.pdispVal;
  if (value.vt == (VT_BYREF | VT_DISPATCH) && value.ppdispVal != nullptr) return *value.ppdispVal;
  return nullptr;
}

// Empty when the variant holds no text.
inline std::wstring TextOf(const VARIANT& given) {
  const VARIANT& value = Referenced(given);
  if (value.vt != VT_BSTR || value.bstrVal == nullptr) return {};
  return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
}

// Writes a by-reference flag, such as an event's Cancel.
inline void SetFlag(VARIANT& value, bool on) {
  if (value.vt == (VT_BYREF | VT_BOOL) && value.pboolVal != nullptr) {
    *value.pboolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  }
}

}  // namespace launcher::platform::win32_backend
