/*
 * Empties WebKit's disk and memory caches and waits for the result up to a time limit, running the
 * default main context meanwhile, so other handlers may run inside the call.
 */
#include "linux/webkit_url_cache.h"

#include <memory>

#include "linux/webkit_library.h"

namespace launcher::platform::linux_backend {

namespace {

// Shared with WebKit's callback, which may come after Clear has given up waiting.
struct ClearState {
  bool done = false;
  bool timed_out = false;
};

}  // namespace

void WebKitUrlCache::Clear() {
  if (!LoadWebKit()) return;
  WebKitWebsiteDataManager* manager =
      webkit_web_context_get_website_data_manager(webkit_web_context_get_default());
  auto state = std::make_shared<ClearState>();
  // The time span of 0 clears entries of every age.
  webkit_website_data_manager_clear(
      manager,
      static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_DISK_CACHE |
                                          WEBKIT_WEBSITE_DATA_MEMORY_CACHE),
      0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Owns the heap-held reference again, so the state outlasts a Clear that timed out and is
        // released here.
        std::unique_ptr<std::shared_ptr<ClearState>> held(
            static_cast<std::shared_ptr<ClearState>*>(data));
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result,
                                                 nullptr);
        (*held)->done = true;
      },
      new std::shared_ptr<ClearState>(state));
  // A bare pointer is enough: the timer has fired or is removed before Clear drops its reference.
  const guint limit = g_timeout_add(
      static_cast<guint>(limit_.count()),
      [](gpointer data) -> gboolean {
        static_cast<ClearState*>(data)->timed_out = true;
        return G_SOURCE_REMOVE;
      },
      state.get());
  while (!state->done && !state->timed_out) g_main_context_iteration(nullptr, TRUE);
  // A timer that fired has already removed itself, and its id is no longer valid.
  if (!state->timed_out) g_source_remove(limit);
}

}  // namespace launcher::platform::linux_backend
