#pragma once

namespace launcher::platform {

// A key combination answered anywhere on the desktop while this object lives.
class HotKey {
 public:
  virtual ~HotKey() = default;
};

// An icon in the desktop's notification area, shown while this object lives.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
};

}  // namespace launcher::platform
