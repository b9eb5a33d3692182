/*
 * Carries work from any thread to the main loop. Post queues a function under the mutex and wakes
 * the loop; the source's Prepare and Check then see a filled queue, and Dispatch runs it through
 * RunPending. Work is accepted only between Open and Close.
 */
#include "linux/ui_mailbox.h"

#include <glib.h>

#include <utility>

namespace launcher::platform::linux_backend {

// A GSource whose readiness is the queue's: no idle callback spins while the queue is empty.
struct UiMailboxSource {
  // Must stay first: GLib allocates the whole struct but hands out a GSource pointer, which Of
  // casts back.
  GSource base;
  UiMailbox* mailbox;

  static gboolean Prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return Of(source)->HasWork();
  }
  static gboolean Check(GSource* source) { return Of(source)->HasWork(); }
  static gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
    Of(source)->RunPending();
    return G_SOURCE_CONTINUE;
  }
  static UiMailbox* Of(GSource* source) {
    return reinterpret_cast<UiMailboxSource*>(source)->mailbox;
  }
};

namespace {

GSourceFuncs mailbox_funcs = {UiMailboxSource::Prepare,
                              UiMailboxSource::Check,
                              UiMailboxSource::Dispatch,
                              nullptr,
                              nullptr,
                              nullptr};

}  // namespace

UiMailbox& UiMailbox::Instance() {
  // Never destroyed: threads may still post while the process exits.
  static UiMailbox* mailbox = new UiMailbox();
  return *mailbox;
}

void UiMailbox::Open() {
  if (source_ != nullptr) return;
  source_ = g_source_new(&mailbox_funcs, sizeof(UiMailboxSource));
  reinterpret_cast<UiMailboxSource*>(source_)->mailbox = this;
  g_source_set_name(source_, "launcher ui mailbox");
  g_source_attach(source_, nullptr);
  std::lock_guard lock(mutex_);
  // Set last, so no work is accepted before the source that runs it is attached.
  open_ = true;
}

void UiMailbox::Close() {
  // Outlives the lock, so the dropped functions are destroyed after it is released; what they
  // captured may itself post on destruction.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    open_ = false;
    dropped.swap(queue_);
  }
  if (source_ == nullptr) return;
  g_source_destroy(source_);
  g_source_unref(source_);
  source_ = nullptr;
}

void UiMailbox::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;  // `work` is destroyed here, on the posting thread
    queue_.push_back(std::move(work));
  }
  // The loop may be asleep in poll with no timeout, and a filled queue alone would not wake it.
  g_main_context_wakeup(nullptr);
}

bool UiMailbox::HasWork() {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

void UiMailbox::RunPending() {
  // Taking the whole queue lets work run unlocked, so it may call Post or Close. Anything it posts
  // waits for the next dispatch, which gives other sources a turn.
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (std::function<void()>& work : batch) {
    {
      std::lock_guard lock(mutex_);
      if (!open_) return;  // closed by earlier work of this batch
    }
    work();
  }
}

}  // namespace launcher::platform::linux_backend
