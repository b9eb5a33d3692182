#include "linux/iconv_text_codec.h"

#include <iconv.h>

namespace launcher::platform::linux_backend {

namespace {

enum class Direction { kFromGbk, kToGbk };

class Converter {
 public:
  // Code page 936 goes by either name, depending on the C library's tables.
  explicit Converter(Direction direction) : handle_(Open(direction, "GBK")) {
    if (!valid()) handle_ = Open(direction, "CP936");
  }
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  static iconv_t Open(Direction direction, const char* gbk) {
    return direction == Direction::kFromGbk ? iconv_open("UTF-8", gbk) : iconv_open(gbk, "UTF-8");
  }

  iconv_t handle_;
};

std::optional<std::string> Convert(Direction direction, std::string_view text) {
  Converter converter(direction);
  if (!converter.valid()) return std::nullopt;
  // Two GBK bytes never take more than three UTF-8 bytes, one byte never more than three; the
  // GBK form is never longer than the UTF-8 one.
  std::string converted(text.size() * 3, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* out = converted.data();
  size_t out_left = converted.size();
  // An invalid or cut-off sequence, or a character the other side lacks: no text.
  if (iconv(converter.get(), &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0) {
    return std::nullopt;
  }
  converted.resize(converted.size() - out_left);
  return converted;
}

}  // namespace

std::optional<std::string> IconvTextCodec::GbkToUtf8(std::string_view gbk) {
  return Convert(Direction::kFromGbk, gbk);
}

std::optional<std::string> IconvTextCodec::Utf8ToGbk(std::string_view utf8) {
  return Convert(Direction::kToGbk, utf8);
}

}  // namespace launcher::platform::linux_backend
