/*
 * Converts text between UTF-8, UTF-16 and Windows code pages with the two Win32 conversion calls,
 * each run once to measure and once to fill. Decoding goes through one helper, whose flags decide
 * whether bad bytes fail the call or are replaced. Encoding to a code page first widens the UTF-8
 * strictly, so damaged input fails before any character is looked up.
 */
#include "win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace launcher::platform::win32_backend {

namespace {

std::optional<std::wstring> ToUtf16(UINT code_page, std::string_view bytes, DWORD flags) {
  // The API fails on a zero length, so without this line empty text would look like invalid text.
  if (bytes.empty()) return std::wstring();
  // The API counts in int; a larger size would not survive the cast below.
  if (bytes.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(code_page, flags, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  MultiByteToWideChar(code_page, flags, bytes.data(), length, wide.data(), needed);
  return wide;
}

}  // namespace

std::optional<std::wstring> DecodeCodePage(unsigned code_page, std::string_view bytes) {
  return ToUtf16(code_page, bytes, MB_ERR_INVALID_CHARS);
}

std::optional<std::wstring> Widen(std::string_view utf8) { return DecodeCodePage(CP_UTF8, utf8); }

std::wstring WidenForDisplay(std::string_view utf8) {
  return ToUtf16(CP_UTF8, utf8, 0).value_or(std::wstring());
}

std::string Narrow(std::wstring_view utf16) {
  // Too long a text, like a failed conversion, gives an empty string, so callers cannot tell these
  // from empty input.
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int length = static_cast<int>(utf16.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

std::optional<std::string> ConsoleText(std::string_view utf8) {
  return EncodeCodePage(CP_OEMCP, utf8);
}

std::optional<std::string> EncodeCodePage(unsigned code_page, std::string_view utf8) {
  const std::optional<std::wstring> wide = Widen(utf8);
  if (!wide) return std::nullopt;
  if (wide->empty()) return std::string();
  if (wide->size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(wide->size());
  // No best fit: a character the code page lacks must not turn into a similar one that names
  // another file.
  BOOL used_default = FALSE;
  // The measuring pass also reports whether a character had to be replaced, so the text is refused
  // before anything is written.
  const int needed = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide->data(), length,
                                         nullptr, 0, nullptr, &used_default);
  if (needed <= 0 || used_default) return std::nullopt;
  std::string text(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide->data(), length, text.data(), needed,
                      nullptr, nullptr);
  return text;
}

}  // namespace launcher::platform::win32_backend
