/*
 * Computes MD5 with three functions looked up by name in a library at run time, or with the
 * fallback when they are not available. The constructor fills the pointers; Digest then calls them
 * in the fixed order init, update, final on a context of its own.
 */
#include "win32/advapi_md5.h"

#include <windows.h>

#include <algorithm>

namespace launcher::platform::win32_backend {

namespace {

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  // A library that did not load thus looks the same as one without the function.
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

AdvapiMd5::AdvapiMd5(const wchar_t* library) {
  // The library stays loaded for the life of the process.
  const HMODULE module = LoadLibraryW(library);
  init_ = Lookup<InitFunction>(module, "MD5Init");
  update_ = Lookup<UpdateFunction>(module, "MD5Update");
  final_ = Lookup<FinalFunction>(module, "MD5Final");
}

std::array<uint8_t, 16> AdvapiMd5::Digest(std::span<const uint8_t> bytes) {
  if (!available()) return fallback_.Digest(bytes);
  std::array<uint8_t, 16> digest{};
  Context context{};
  init_(&context);
  // MD5Update takes a 32-bit length; longer input goes in pieces.
  while (!bytes.empty()) {
    // 3 GiB goes in three pieces of 2^30 bytes; empty input skips the loop and is only finished.
    const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
    update_(&context, bytes.data(), static_cast<unsigned int>(piece));
    bytes = bytes.subspan(piece);
  }
  final_(&context);
  std::copy(std::begin(context.digest), std::end(context.digest), digest.begin());
  return digest;
}

}  // namespace launcher::platform::win32_backend
