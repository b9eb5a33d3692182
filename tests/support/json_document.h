#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

namespace launcher::testing {

// Parses `text` as one JSON document into `root`; a failure names the parser's complaint and
// the text.
::testing::AssertionResult ParseJson(const std::string& text, Json::Value& root);

}  // namespace launcher::testing
