#pragma once

#include <cstdint>

namespace launcher::platform::win32_backend {

// GDI+ started for the life of the object (GdiplusStartup with the default input), shut down
// with it. Every GDI+ call of the process must happen while one lives.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  bool started() const { return token_ != 0; }

 private:
  uintptr_t token_ = 0;
};

}  // namespace launcher::platform::win32_backend
