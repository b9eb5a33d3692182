/*
 * Wraps a JsonCpp reader with default settings so that its verdict can stand directly in a gtest
 * assertion.
 */
#include "support/json_document.h"

#include <memory>

namespace launcher::testing {

::testing::AssertionResult ParseJson(const std::string& text, Json::Value& root) {
  std::string errors;
  // newCharReader passes ownership to the caller; the unique_ptr frees the reader on both returns.
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << errors << text;
}

}  // namespace launcher::testing
