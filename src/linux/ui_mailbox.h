#pragma once

#include <deque>
#include <functional>
#include <mutex>

typedef struct _GSource GSource;

namespace launcher::platform::linux_backend {

// The one way into the user-interface thread from another: a queue drained by a source on
// GLib's default main context, so any loop on that thread runs the work (a modal window's, a
// message box's). It lives as long as the process, so a thread that posts late never meets a
// freed queue; work posted while it is closed is dropped.
class UiMailbox {
 public:
  static UiMailbox& Instance();

  // From the user-interface thread: start and stop delivering.
  void Open();
  void Close();

  // From any thread.
  void Post(std::function<void()> work);

 private:
  UiMailbox() = default;
  friend struct UiMailboxSource;
  bool HasWork();
  void RunPending();

  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool open_ = false;
  GSource* source_ = nullptr;  // touched on the user-interface thread only
};

}  // namespace launcher::platform::linux_backend
