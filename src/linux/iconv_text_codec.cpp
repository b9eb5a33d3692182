#include "linux/iconv_text_codec.h"

#include <iconv.h>

namespace launcher::platform::linux_backend {

namespace {

class Converter {
 public:
  // Code page 936 goes by either name, depending on the C library's tables.
  Converter() : handle_(iconv_open("UTF-8", "GBK")) {
    if (!valid()) handle_ = iconv_open("UTF-8", "CP936");
  }
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<std::string> IconvTextCodec::GbkToUtf8(std::string_view gbk) {
  Converter converter;
  if (!converter.valid()) return std::nullopt;
  // Two GBK bytes never take more than three UTF-8 bytes, one byte never more than three.
  std::string utf8(gbk.size() * 3, '\0');
  char* in = const_cast<char*>(gbk.data());
  size_t in_left = gbk.size();
  char* out = utf8.data();
  size_t out_left = utf8.size();
  // An invalid or cut-off sequence means the text is not GBK.
  if (iconv(converter.get(), &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0) {
    return std::nullopt;
  }
  utf8.resize(utf8.size() - out_left);
  return utf8;
}

}  // namespace launcher::platform::linux_backend
