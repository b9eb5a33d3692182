// window.external of the game and GM chat pages: its member table, what each call does with and
// without a game window, and how the arguments of a call are read.
#include "browser/game_dialog_callback.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace launcher {
namespace {

using platform::ScriptValue;
using Args = std::vector<ScriptValue>;

ScriptValue Text(std::string text) {
  return {.type = ScriptValue::Type::kString, .text = std::move(text), .payload = 0};
}
// A number as a WebKit page or a VT_I4 passes it.
ScriptValue Number(int32_t value) {
  return {.type = ScriptValue::Type::kNumber, .text = {}, .payload = value};
}
// VT_INT or VT_UINT.
ScriptValue Int(int32_t value) {
  return {.type = ScriptValue::Type::kInt, .text = {}, .payload = value};
}
ScriptValue Other() { return {}; }

class RecordingGameDialog final : public GameDialogTarget {
 public:
  void OnJsCallClient(const JsCallClientCommand& command) override { commands.push_back(command); }
  void OnGetGsName(const std::optional<std::string>& name) override { names.push_back(name); }
  void OnGetNewMsg() override { ++new_messages; }
  void OnRo360Zedo() override { ++ro360zedo; }

  std::vector<JsCallClientCommand> commands;
  std::vector<std::optional<std::string>> names;
  int new_messages = 0;
  int ro360zedo = 0;
};

class GameDialogCallbackTest : public ::testing::Test {
 protected:
  RecordingGameDialog game_;
  GameDialogTarget* current_ = &game_;
  GameDialogCallback bridge_{[this] { return current_; }};
};

TEST_F(GameDialogCallbackTest, KnowsExactlyItsFourMembers) {
  EXPECT_EQ(bridge_.MemberNames(),
            (std::vector<std::string>{"JsCallClient", "getGsName", "getNewMsg", "Ro360Zedo"}));
  const struct {
    const char* name;
    std::optional<int> id;
  } cases[] = {
      {"JsCallClient", 100}, {"getGsName", 101},
      {"getNewMsg", 102},    {"Ro360Zedo", 103},
      {"jscallclient", {}},  {"JSCALLCLIENT", {}},
      {"GetGsName", {}},     {"ro360zedo", {}},
      {"JsCallClient ", {}}, {"", {}},
      {"clientCallJs", {}},  {"toString", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(bridge_.GetIdOfName(c.name), c.id) << c.name;
}

TEST_F(GameDialogCallbackTest, WithoutAGameWindowOnlyJsCallClientAnswersSOk) {
  current_ = nullptr;
  const struct {
    int id;
    long answer;
  } cases[] = {{100, platform::kSOk},    {101, platform::kSFalse}, {102, platform::kSFalse},
               {103, platform::kSFalse}, {104, platform::kSOk},    {0, platform::kSOk},
               {-1, platform::kSOk}};
  for (const auto& c : cases) {
    EXPECT_EQ(bridge_.Invoke(c.id, {Text("1"), Text("x")}), c.answer) << c.id;
  }
  EXPECT_TRUE(game_.commands.empty());
  EXPECT_TRUE(game_.names.empty());
  EXPECT_EQ(game_.new_messages, 0);
  EXPECT_EQ(game_.ro360zedo, 0);
}

TEST_F(GameDialogCallbackTest, EachMemberReachesTheGameWindowOfTheMoment) {
  EXPECT_EQ(bridge_.Invoke(kDispIdGetNewMsg, {Text("ignored")}), platform::kSOk);
  EXPECT_EQ(bridge_.Invoke(kDispIdRo360Zedo, {}), platform::kSOk);
  EXPECT_EQ(bridge_.Invoke(104, {Text("1")}), platform::kSOk);
  current_ = nullptr;
  EXPECT_EQ(bridge_.Invoke(kDispIdRo360Zedo, {}), platform::kSFalse);
  current_ = &game_;
  EXPECT_EQ(bridge_.Invoke(kDispIdRo360Zedo, {}), platform::kSOk);

  EXPECT_EQ(game_.new_messages, 1);
  EXPECT_EQ(game_.ro360zedo, 2);
  EXPECT_TRUE(game_.commands.empty());
}

TEST_F(GameDialogCallbackTest, GetGsNameTakesItsFirstArgumentOnlyAsText) {
  const struct {
    const char* name;
    Args arguments;
    std::optional<std::string> taken;
  } cases[] = {
      {"text", {Text("双线一区")}, "双线一区"}, {"first of two", {Text("a"), Text("b")}, "a"},
      {"empty text", {Text("")}, ""},           {"no argument", {}, std::nullopt},
      {"a number", {Number(7)}, std::nullopt},  {"null", {Other(), Text("b")}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game_.names.clear();

    EXPECT_EQ(bridge_.Invoke(kDispIdGetGsName, c.arguments), platform::kSOk);

    EXPECT_EQ(game_.names, std::vector<std::optional<std::string>>{c.taken});
  }
}

struct CommandCase {
  std::string name;
  Args arguments;
  // Nothing: the call does nothing.
  std::optional<int32_t> code;
  std::optional<std::string> text;
  std::optional<int32_t> payload;
};

void PrintTo(const CommandCase& test_case, std::ostream* out) { *out << test_case.name; }

class JsCallClientTest : public GameDialogCallbackTest,
                         public ::testing::WithParamInterface<CommandCase> {};

TEST_P(JsCallClientTest, ReadsTheCodeAndTheValueAsTheBridgeDid) {
  const CommandCase& test_case = GetParam();

  EXPECT_EQ(bridge_.Invoke(kDispIdJsCallClient, test_case.arguments), platform::kSOk);

  if (!test_case.code) {
    EXPECT_TRUE(game_.commands.empty());
    return;
  }
  ASSERT_EQ(game_.commands.size(), 1u);
  EXPECT_EQ(game_.commands[0].code, *test_case.code);
  EXPECT_EQ(game_.commands[0].text, test_case.text);
  EXPECT_EQ(game_.commands[0].payload, test_case.payload);
}

const std::string k255Bytes = std::string(253, 'a') + "é";  // 255 bytes
const std::string k256Bytes = std::string(254, 'a') + "é";

INSTANTIATE_TEST_SUITE_P(
    GameDialogCallback, JsCallClientTest,
    ::testing::Values(
        CommandCase{"CodeAsText", {Text("1")}, 1, {}, {}},
        CommandCase{"CodeAsTextWithBlanksSignAndTail", {Text("  +3abc")}, 3, {}, {}},
        CommandCase{"CodeAsVtInt", {Int(2)}, 2, {}, {}},
        // A page's number arrives as VT_I4 (or a JSON number): no code.
        CommandCase{"CodeAsNumberDoesNothing", {Number(1)}, {}, {}, {}},
        CommandCase{"CodeTwelveDoesNothing", {Text("12")}, {}, {}, {}},
        CommandCase{"CodeZeroDoesNothing", {Text("0")}, {}, {}, {}},
        CommandCase{"CodeSevenDoesNothing", {Text("7")}, {}, {}, {}},
        CommandCase{"NegativeCodeDoesNothing", {Text("-4")}, {}, {}, {}},
        CommandCase{"TextWithoutDigitsDoesNothing", {Text("four")}, {}, {}, {}},
        CommandCase{"NoArgumentDoesNothing", {}, {}, {}, {}},
        CommandCase{"NullCodeDoesNothing", {Other()}, {}, {}, {}},
        CommandCase{"ValueIsTheSecondOfThree",
                    {Text("4"), Text("http://portal.test/pay"), Text("extra")},
                    4,
                    "http://portal.test/pay",
                    {}},
        CommandCase{"ValueOfTwoArgumentsIsTheCodeItself",
                    {Text("4"), Text("http://portal.test/pay")},
                    4,
                    "4",
                    {}},
        CommandCase{"ValueOfFourArgumentsIsTheThird",
                    {Text("6"), Text("a"), Text("b"), Text("c")},
                    6,
                    "b",
                    {}},
        CommandCase{"ValueMissingWithOneArgument", {Text("6")}, 6, {}, {}},
        CommandCase{"ValueThatIsNoTextIsRefused", {Text("6"), Number(9), Text("x")}, 6, {}, {}},
        CommandCase{
            "ValueOf255BytesIsTaken", {Text("6"), Text(k255Bytes), Text("x")}, 6, k255Bytes, {}},
        CommandCase{"ValueOf256BytesIsRefused", {Text("6"), Text(k256Bytes), Text("x")}, 6, {}, {}},
        CommandCase{"PayloadOfCodeFive", {Text("5"), Number(77), Text("x")}, 5, {}, 77},
        CommandCase{"PayloadOfTwoArgumentsIsTheCodeItself", {Int(5), Number(77)}, 5, {}, 5},
        CommandCase{"PayloadMissingWithOneArgument", {Text("5")}, 5, {}, {}},
        CommandCase{"CodesWithoutAValueReadNone", {Text("1"), Text("a"), Text("b")}, 1, {}, {}}),
    [](const auto& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace launcher
