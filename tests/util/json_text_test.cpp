// The client's JSON reader: what it takes from outside, what it refuses, and within which
// limits.
#include "util/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace launcher {
namespace {

// The two sets share one depth limit, so a text they judge differently differs through `lenient`
// alone.
constexpr JsonTextRules kStrict{.max_depth = 32, .lenient = false};
constexpr JsonTextRules kLenient{.max_depth = 32, .lenient = true};

// `inner` inside `depth` arrays.
std::string Wrapped(size_t depth, const std::string& inner) {
  // With an empty `inner` the innermost array is empty: Wrapped(3, "") is "[[[]]]", three levels
  // deep. An object as `inner` adds a level of its own.
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Lenient reading forgives comments, one trailing comma after an element, text after the root and
// a byte order mark. It does not repair broken values: "[,]", "[1,,2]" and unclosed brackets fail
// under both sets. Strict reading is still wider than standard JSON, since it takes the leading
// zeros of 007 and a raw tab inside a string.
TEST(JsonTextTest, TakesWhatTheGrammarAndTheRulesAllow) {
  struct Case {
    const char* name;
    std::string text;
    bool strict;   // read under kStrict
    bool lenient;  // read under kLenient
  };
  const Case cases[] = {
      {"object", R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", true, true},
      {"any root", R"("text")", true, true},
      {"blanks everywhere", " \t\r\n{ \"a\" : [ 1 , 2 ] }\n", true, true},
      {"numbers", "[0,-0,12,1.5,-2.5e10,3E+2,4e-3,007]", true, true},
      {"empty", "", false, false},
      {"blanks only", "  ", false, false},
      {"comments", "// reply\n{\"a\":/* one */1}", false, true},
      {"comment to the end", "{\"a\":1}// done", false, true},
      {"open comment", "{\"a\":/* 1}", false, false},
      {"trailing comma", "[1,2,]", false, true},
      {"trailing comma in an object", R"({"a":1,})", false, true},
      {"lone comma", "[,]", false, false},
      {"two commas", "[1,,2]", false, false},
      {"trailing text", R"({"a":1} and more)", false, true},
      {"byte order mark", "\xEF\xBB\xBF{}", false, true},
      {"unclosed object", R"({"a":1)", false, false},
      {"unclosed string", R"(["a)", false, false},
      {"name not a string", "{a:1}", false, false},
      {"missing colon", R"({"a" 1})", false, false},
      {"single quotes", "['a']", false, false},
      {"bare word", "[undefined]", false, false},
      {"truncated word", "[tru]", false, false},
      {"number without digits", "[-]", false, false},
      {"point without digits", "[1.]", false, false},
      {"exponent without digits", "[1e+]", false, false},
      {"plus sign", "[+1]", false, false},
      {"bad escape", R"(["\x41"])", false, false},
      {"short unicode escape", R"(["\u12"])", false, false},
      {"lone high surrogate", R"(["\ud83d"])", false, false},
      {"high surrogate and no low", R"(["\ud83d\u0041"])", false, false},
      {"lone low surrogate", R"(["\ude00"])", false, false},
      {"raw control character", "[\"a\tb\"]", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseJsonText(c.text, kStrict).has_value(), c.strict);
    EXPECT_EQ(ParseJsonText(c.text, kLenient).has_value(), c.lenient);
  }
}

TEST(JsonTextTest, NestsNoDeeperThanItsLimit) {
  // Arrays and objects count alike towards the limit: 31 arrays around an object make 32 levels
  // and pass, while 32 around the same object make 33 and fail.
  for (const JsonTextRules& rules : {kStrict, kLenient}) {
    EXPECT_TRUE(ParseJsonText(Wrapped(32, "1"), rules));
    EXPECT_TRUE(ParseJsonText(Wrapped(31, R"({"a":1})"), rules));
    EXPECT_FALSE(ParseJsonText(Wrapped(33, ""), rules));
    EXPECT_FALSE(ParseJsonText(Wrapped(32, R"({"a":1})"), rules));
    // Far beyond the limit: refused without exhausting the stack.
    EXPECT_FALSE(ParseJsonText(Wrapped(200000, ""), rules));
    std::string deep_objects;
    // These objects are never closed, so the text would be refused at any depth. What matters is
    // that the parser returns at all instead of recursing 100000 levels.
    for (int i = 0; i < 100000; ++i) deep_objects += R"({"a":)";
    EXPECT_FALSE(ParseJsonText(deep_objects, rules));
  }
  // The limit follows the rules passed in and is not fixed at 32.
  EXPECT_TRUE(ParseJsonText(Wrapped(3, ""), {.max_depth = 3}));
  EXPECT_FALSE(ParseJsonText(Wrapped(4, ""), {.max_depth = 3}));
}

TEST(JsonTextTest, StringsAreDecodedToUtf8) {
  const std::optional<JsonValue> value = ParseJsonText(
      R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u73a9", "\ud83d\ude00", "\u0000x", "原文"])", kStrict);
  ASSERT_TRUE(value);
  const std::vector<JsonValue>& items = value->Items();
  // Asserted, because the lines below index all five items.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].AsString(), "\"\\/\b\f\n\r\t");
  EXPECT_EQ(items[1].AsString(), "Aé玩");
  // The two escapes form one surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, a single
  // character of four UTF-8 bytes.
  EXPECT_EQ(items[2].AsString(), "😀");
  // The length is given because a string built from the bare literal would end at the zero byte. A
  // decoded NUL must not cut the text short.
  EXPECT_EQ(items[3].AsString(), std::string("\0x", 2));
  EXPECT_EQ(items[4].AsString(), "原文");
}

// Wrong questions are answered with null, an empty string, 0, false or an empty list, so a caller
// can chain Member calls through data of an unexpected shape without checking each step.
TEST(JsonTextTest, ValuesAnswerForWhatTheyAreNot) {
  const std::optional<JsonValue> root =
      ParseJsonText(R"({"a":"first","n":-12.5,"t":true,"list":[1],"a":"last"})", kStrict);
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->IsObject());
  // A repeated name: the last one counts.
  EXPECT_EQ(root->Member("a").AsString(), "last");
  EXPECT_EQ(root->Member("n").AsNumber(), -12.5);
  EXPECT_TRUE(root->Member("t").AsBool());
  // Each question to the wrong kind of value, and a missing member, has an empty answer.
  EXPECT_EQ(root->Member("missing").type(), JsonValue::Type::kNull);
  EXPECT_EQ(root->Member("a").Member("x").type(), JsonValue::Type::kNull);
  // An array is not indexed by name, even when the name is a valid position.
  EXPECT_EQ(root->Member("list").Member("0").type(), JsonValue::Type::kNull);
  EXPECT_TRUE(root->Member("n").AsString().empty());
  EXPECT_EQ(root->Member("a").AsNumber(), 0);
  EXPECT_FALSE(root->Member("n").AsBool());
  EXPECT_TRUE(root->Member("a").Items().empty());
  EXPECT_EQ(root->Items().size(), 0u);
}

// A number out of range is still read: too large gives infinity with its sign, too small gives
// zero. Digits and exponent must be weighed together. "0.001e310" is 1e307 although 1e310 alone
// overflows, and "1000000000000e-320" is 1e-308 although 1e-320 alone has already lost precision.
// Exponents too long for an integer type must not wrap round.
TEST(JsonTextTest, NumbersAreTheNearestDouble) {
  struct Case {
    const char* text;
    double expected;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"0", 0},
      {"-0", -0.0},
      {"2147483647", 2147483647},
      {"-2147483649", -2147483649.0},
      {"0.1", 0.1},
      {"-2.5e10", -2.5e10},
      {"1E+2", 100},
      {"4e-3", 0.004},
      {"007", 7},
      {"1e400", infinity},
      {"-1e400", -infinity},
      {"1e-400", 0},
      {"0.0000000001e-400", 0},
      {"1000000000000e-320", 1e-308},
      {"0.001e310", 1e307},
      {"123456789012345678901234567890e-500", 0},
      {"0.00000000000000000001e99999999999999999999", infinity},
      {"1e-99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<JsonValue> value = ParseJsonText(c.text, kStrict);
    // Ends the whole test at the first row that fails to parse, since the lines below dereference
    // the value.
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->IsNumber());
    EXPECT_EQ(value->AsNumber(), c.expected);
    // -0.0 and 0.0 compare equal, so only the sign bit shows that "-0" kept its minus.
    EXPECT_EQ(std::signbit(value->AsNumber()), std::signbit(c.expected));
  }
}

}  // namespace
}  // namespace launcher
