#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"

namespace launcher::testing {

// A real X server (Xvfb) on a display number that was free, for the life of the object.
class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":N", the value of DISPLAY for clients of this server.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

}  // namespace launcher::testing
