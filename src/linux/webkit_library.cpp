#include "linux/webkit_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace launcher::platform::linux_backend {

namespace {

// The library whose header the backend is compiled against (webkit2gtk-4.1).
constexpr char kWebKitLibrary[] = "libwebkit2gtk-4.1.so.0";

bool loaded = false;

template <typename Pointer>
bool Resolve(void* library, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  if (pointer != nullptr) return true;
  std::fprintf(stderr, "%s: %s is missing\n", kWebKitLibrary, name);
  return false;
}

// The JavaScript engine's and the HTTP library's functions are found through WebKit's handle,
// which searches the libraries WebKit itself needs.
bool ResolveAll(void* library) {
  bool all = true;
#define LAUNCHER_RESOLVE(name) all = Resolve(library, #name, name) && all;
  LAUNCHER_WEBKIT_FUNCTIONS(LAUNCHER_RESOLVE)
#undef LAUNCHER_RESOLVE
  return all;
}

}  // namespace

bool LoadWebKit() {
  static const bool loaded_once = [] {
    void* library = dlopen(kWebKitLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
      std::fprintf(stderr, "%s\n", dlerror());
      return false;
    }
    return ResolveAll(library);
  }();
  loaded = loaded_once;
  return loaded;
}

bool WebKitLoaded() { return loaded; }

}  // namespace launcher::platform::linux_backend
