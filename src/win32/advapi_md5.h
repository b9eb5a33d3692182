#pragma once

#include "platform/md5.h"
#include "platform/portable_md5.h"

namespace launcher::platform::win32_backend {

// MD5 through the entry points advapi32 has exported since the first Windows NT (MD5Init,
// MD5Update, MD5Final), looked up once in `library`; our own MD5 where they are missing, since a
// wrong digest would sign every request wrongly.
class AdvapiMd5 : public Md5 {
 public:
  explicit AdvapiMd5(const wchar_t* library = L"advapi32.dll");
  // False when the library does not offer the three entry points; Digest then computes its own.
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
  PortableMd5 fallback_;
};

}  // namespace launcher::platform::win32_backend
