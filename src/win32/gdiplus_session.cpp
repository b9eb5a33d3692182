#include "win32/gdiplus_session.h"

// windows.h comes first: the other system headers build on it.
#include <windows.h>

#include <gdiplus.h>

namespace launcher::platform::win32_backend {

GdiplusSession::GdiplusSession() {
  const Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) token_ = token;
}

GdiplusSession::~GdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace launcher::platform::win32_backend
