#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/geometry.h"

namespace launcher::testing {

// A memory device context drawing into a 32-bit top-down DIB section of its own, whose pixels
// can be read back as the GDI painter left them.
class DibCanvas {
 public:
  explicit DibCanvas(platform::Size size);
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool ok() const { return bits_ != nullptr; }
  HDC dc() const { return dc_; }
  // The pixel at (x, y) as 0x00RRGGBB, once GDI has finished its drawing.
  uint32_t At(int32_t x, int32_t y) const;

 private:
  platform::Size size_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const uint32_t* bits_ = nullptr;
};

}  // namespace launcher::testing
