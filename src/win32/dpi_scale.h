#pragma once

#include <windows.h>

#include "platform/geometry.h"

namespace launcher::platform::win32_backend {

// The one translation between the core's logical pixels (the skin's, 96 a logical inch) and a
// window's device pixels at its monitor's DPI. The backend applies it at every edge where a
// position or size crosses between the two, as GTK does with its scale.
class DpiScale {
 public:
  static constexpr int kLogicalDpi = USER_DEFAULT_SCREEN_DPI;

  explicit DpiScale(int dpi = kLogicalDpi) : dpi_(dpi > 0 ? dpi : kLogicalDpi) {}
  // GetDpiForWindow where the system has it (Windows 10 1607 on); else the DPI of the system.
  static DpiScale OfWindow(HWND hwnd);
  static DpiScale OfSystem();

  int dpi() const { return dpi_; }
  bool operator==(const DpiScale&) const = default;

  int32_t ToDevice(int32_t logical) const { return MulDiv(logical, dpi_, kLogicalDpi); }
  int32_t ToLogical(int32_t device) const { return MulDiv(device, kLogicalDpi, dpi_); }
  Point ToDevice(Point logical) const { return {ToDevice(logical.x), ToDevice(logical.y)}; }
  Point ToLogical(Point device) const { return {ToLogical(device.x), ToLogical(device.y)}; }
  Size ToDevice(Size logical) const { return {ToDevice(logical.width), ToDevice(logical.height)}; }
  // Edge by edge, so that rectangles that meet keep meeting.
  Rect ToDevice(const Rect& logical) const;
  Rect ToLogical(const Rect& device) const;
  // The logical rectangle that covers every device pixel of `device`.
  Rect CoveringLogical(const Rect& device) const;

 private:
  int dpi_;
};

}  // namespace launcher::platform::win32_backend
