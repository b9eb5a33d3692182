#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// Readers of the platform's JSON replies. Each gives nothing when the body is not JSON or a
// field is missing or of another type, and cleans the text up for the client (CleanWebText).

// {"errno": a string whose number is 0, "data": {"user_name": string}}; at most 255 bytes.
std::optional<std::string> ReadUserName(std::string_view body);
// {"servername": string}, whatever else the reply says; at most 254 bytes.
std::optional<std::string> ReadServerName(std::string_view body);
// {"data": {"gsurl": string}}, an empty address counting as none; at most 254 bytes.
std::optional<std::string> ReadGsChatAddress(std::string_view body);

}  // namespace launcher
