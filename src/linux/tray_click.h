#pragma once

#include <functional>

namespace launcher::platform::linux_backend {

// A tray icon's click, answered from the loop once the native event has returned: the answer
// usually removes the icon, which must not happen inside the icon's own signal.
class TrayClick {
 public:
  explicit TrayClick(std::function<void()> clicked);
  ~TrayClick();
  TrayClick(const TrayClick&) = delete;
  TrayClick& operator=(const TrayClick&) = delete;

  // Several clicks before the loop comes round answer once.
  void Post();

 private:
  static int Run(void* self);

  std::function<void()> clicked_;
  unsigned source_ = 0;
};

}  // namespace launcher::platform::linux_backend
