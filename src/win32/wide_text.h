#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher::platform::win32_backend {

// UTF-8 inside the client, UTF-16 at every W call.

// Text in a Windows code page as UTF-16; nothing when the bytes are not valid in it.
std::optional<std::wstring> DecodeCodePage(unsigned code_page, std::string_view bytes);
// Nothing when the text is not valid UTF-8, so that a damaged path never names another file.
std::optional<std::wstring> Widen(std::string_view utf8);
// Invalid sequences become U+FFFD: for text that is shown, never for names of things.
std::wstring WidenForDisplay(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// UTF-8 in a Windows code page; nothing when the text is not valid UTF-8 or holds a character
// that code page lacks.
std::optional<std::string> EncodeCodePage(unsigned code_page, std::string_view utf8);
// The same in the console's (OEM) code page, the one cmd reads batch files in.
std::optional<std::string> ConsoleText(std::string_view utf8);

}  // namespace launcher::platform::win32_backend
