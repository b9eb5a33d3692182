/*
 * Enters a single-threaded apartment and leaves it only if entering succeeded.
 */
#include "win32/com_apartment.h"

#include <objbase.h>

namespace launcher::platform::win32_backend {

ComApartment::ComApartment() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, from a nested call, is a success too and needs its own CoUninitialize.
  initialised_ = SUCCEEDED(result);
  usable_ = initialised_ || result == RPC_E_CHANGED_MODE;
}

ComApartment::~ComApartment() {
  if (initialised_) CoUninitialize();
}

}  // namespace launcher::platform::win32_backend
