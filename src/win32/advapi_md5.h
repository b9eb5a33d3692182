#pragma once

#include "platform/md5.h"

namespace launcher::platform::win32_backend {

// MD5 through the entry points advapi32 has exported since the first Windows NT (MD5Init,
// MD5Update, MD5Final), looked up once.
class AdvapiMd5 : public Md5 {
 public:
  AdvapiMd5();
  // False when advapi32 does not offer the three entry points; Digest then gives zeros.
  bool available() const { return init_ != nullptr && update_ != nullptr && final_ != nullptr; }
  std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) override;

  // The system's context record: 104 bytes, the digest in the last 16.
  struct Context {
    uint32_t count[2];
    uint32_t state[4];
    uint8_t buffer[64];
    uint8_t digest[16];
  };
  static_assert(sizeof(Context) == 104);

 private:
  using InitFunction = void(__stdcall*)(Context*);
  using UpdateFunction = void(__stdcall*)(Context*, const unsigned char*, unsigned int);
  using FinalFunction = void(__stdcall*)(Context*);

  InitFunction init_ = nullptr;
  UpdateFunction update_ = nullptr;
  FinalFunction final_ = nullptr;
};

}  // namespace launcher::platform::win32_backend
