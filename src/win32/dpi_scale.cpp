/*
 * Finds the DPI of a window or of the system and converts rectangles between logical and device
 * pixels. OfWindow falls back to OfSystem, which itself falls back to 96 when there is no screen
 * context.
 */
#include "win32/dpi_scale.h"

namespace launcher::platform::win32_backend {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up at run time: the client still starts on systems without it.
GetDpiForWindowFunction GetDpiForWindowEntry() {
  static const auto entry = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 != nullptr ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
    return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(found));
  }();
  return entry;
}

// Rounds down where C++ division rounds towards zero: for -7 / 4 the quotient is -1, and -4 > -7,
// so the result is -2. The divisor must be positive.
int32_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return static_cast<int32_t>(quotient * divisor > value ? quotient - 1 : quotient);
}

int32_t CeilDiv(int64_t value, int64_t divisor) { return -FloorDiv(-value, divisor); }

}  // namespace

DpiScale DpiScale::OfWindow(HWND hwnd) {
  if (const GetDpiForWindowFunction entry = GetDpiForWindowEntry();
      entry != nullptr && hwnd != nullptr) {
    // GetDpiForWindow gives 0 for an invalid window, which then gets the system's DPI.
    if (const UINT dpi = entry(hwnd); dpi != 0) return DpiScale(static_cast<int>(dpi));
  }
  return OfSystem();
}

DpiScale DpiScale::OfSystem() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : kLogicalDpi;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return DpiScale(dpi);
}

Rect DpiScale::ToDevice(const Rect& logical) const {
  return {ToDevice(logical.left), ToDevice(logical.top), ToDevice(logical.right),
          ToDevice(logical.bottom)};
}

Rect DpiScale::ToLogical(const Rect& device) const {
  return {ToLogical(device.left), ToLogical(device.top), ToLogical(device.right),
          ToLogical(device.bottom)};
}

Rect DpiScale::CoveringLogical(const Rect& device) const {
  // At 144 dpi, device edges 1 and 4 are 0.67 and 2.67 logical, and become 0 and 3. The product is
  // 64-bit so that it cannot overflow.
  const auto floor = [this](int32_t value) { return FloorDiv(int64_t{value} * kLogicalDpi, dpi_); };
  const auto ceil = [this](int32_t value) { return CeilDiv(int64_t{value} * kLogicalDpi, dpi_); };
  return {floor(device.left), floor(device.top), ceil(device.right), ceil(device.bottom)};
}

}  // namespace launcher::platform::win32_backend
