/*
 * Checks that an address is a web address and, only then, starts xdg-open with it.
 */
#include "linux/xdg_browser.h"

#include <glib.h>

namespace launcher::platform::linux_backend {

bool IsWebAddress(const std::string& address) {
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  // A successful parse guarantees a scheme, but the host is null when the address has no "//" part
  // and may be empty when it has one.
  const bool web =
      (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
      host != nullptr && host[0] != '\0';
  g_uri_unref(uri);
  return web;
}

bool OpenWithXdgOpen(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  gchar* program = g_find_program_in_path("xdg-open");
  if (program == nullptr) return false;
  gchar* argv[] = {program, const_cast<gchar*>(address.c_str()), nullptr};
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks through an intermediate child, so the opener
  // leaves no zombie behind.
  const gboolean started =
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
  // The path from g_find_program_in_path is owned here; argv is no longer needed once the spawn
  // call has returned.
  g_free(program);
  return started != FALSE;
}

}  // namespace launcher::platform::linux_backend
