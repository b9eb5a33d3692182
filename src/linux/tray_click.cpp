#include "linux/tray_click.h"

#include <glib.h>

#include <utility>

namespace launcher::platform::linux_backend {

TrayClick::TrayClick(std::function<void()> clicked) : clicked_(std::move(clicked)) {}

TrayClick::~TrayClick() {
  if (source_ != 0) g_source_remove(source_);
}

void TrayClick::Post() {
  if (source_ == 0) source_ = g_idle_add(&TrayClick::Run, this);
}

// The answer may delete this object: nothing of it is touched after the call.
int TrayClick::Run(void* self) {
  auto* click = static_cast<TrayClick*>(self);
  click->source_ = 0;
  const std::function<void()> clicked = click->clicked_;
  clicked();
  return G_SOURCE_REMOVE;
}

}  // namespace launcher::platform::linux_backend
