#include "win32/code_page_text_codec.h"

#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {

namespace {

constexpr unsigned kGbkCodePage = 936;

}  // namespace

std::optional<std::string> CodePageTextCodec::GbkToUtf8(std::string_view gbk) {
  // An invalid or cut-off sequence means the text is not GBK.
  const std::optional<std::wstring> wide = DecodeCodePage(kGbkCodePage, gbk);
  if (!wide) return std::nullopt;
  return Narrow(*wide);
}

std::optional<std::string> CodePageTextCodec::Utf8ToGbk(std::string_view utf8) {
  return EncodeCodePage(kGbkCodePage, utf8);
}

}  // namespace launcher::platform::win32_backend
