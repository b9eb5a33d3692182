#include "util/json_text.h"

#include <exception>
#include <memory>

namespace launcher {

std::optional<Json::Value> ParseJsonText(std::string_view text,
                                         const Json::CharReaderBuilder& builder) {
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  try {
    if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) {
      return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return root;
}

}  // namespace launcher
