#include "win32/ui_mailbox.h"

#include <utility>

namespace launcher::platform::win32_backend {

UiMailbox& UiMailbox::Instance() {
  // Never destroyed: threads may still post while the process exits.
  static UiMailbox* mailbox = new UiMailbox();
  return *mailbox;
}

void UiMailbox::Open(HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  wake_posted_ = false;
}

void UiMailbox::Close() {
  std::deque<std::function<void()>> dropped;  // destroyed unlocked: it may post again
  std::lock_guard lock(mutex_);
  window_ = nullptr;
  dropped.swap(queue_);
}

void UiMailbox::Post(std::function<void()> work) {
  std::unique_lock lock(mutex_);
  if (window_ == nullptr) {
    lock.unlock();
    return;  // `work` is destroyed here, on the posting thread
  }
  queue_.push_back(std::move(work));
  // One wake message stands for everything queued until it is handled.
  if (wake_posted_) return;
  wake_posted_ = PostMessageW(window_, kWakeMessage, 0, 0) != FALSE;
}

void UiMailbox::RunPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    wake_posted_ = false;
    batch.swap(queue_);
  }
  for (std::function<void()>& work : batch) {
    {
      std::lock_guard lock(mutex_);
      if (window_ == nullptr) return;  // closed by earlier work of this batch
    }
    work();
  }
}

}  // namespace launcher::platform::win32_backend
