#pragma once

#include <json/json.h>

#include <optional>
#include <string_view>

namespace launcher {

// The JSON value `text` holds, read with `builder`'s settings; nothing for a text the reader
// refuses, whether it says so or throws (as jsoncpp does for a text deeper than `stackLimit`).
std::optional<Json::Value> ParseJsonText(std::string_view text,
                                         const Json::CharReaderBuilder& builder);

}  // namespace launcher
