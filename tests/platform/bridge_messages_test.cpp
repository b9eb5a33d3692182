// The relay's messages as the Linux view decodes them: what a page can put in them, and the
// limits on their size and depth.
#include "linux/bridge_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace launcher::platform::linux_backend {
namespace {

// The relay's envelope around a page's call text, which it carries as a JSON string.
std::string CallMessage(const std::string& call_json) {
  std::string quoted;
  for (const char c : call_json) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return R"({"kind":"call","main":true,"url":"http://127.0.0.1/game","call":")" + quoted + "\"}";
}

// A call whose second argument is `levels` arrays inside each other around a number: the call
// object and the argument list add two levels.
std::string NestedCall(int levels) {
  return R"({"name":"JsCallClient","args":["6",)" + std::string(levels, '[') + "1" +
         std::string(levels, ']') + "]}";
}

TEST(BridgeMessagesTest, ACallKeepsItsFrameAddressAndArgumentsInOrder) {
  const std::optional<BridgeMessage> message = DecodeBridgeMessage(
      CallMessage(R"({"name":"JsCallClient","args":["6","title",7,-2.5,null,true,{}]})"));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->kind, BridgeMessage::Kind::kCall);
  EXPECT_TRUE(message->main_frame);
  EXPECT_EQ(message->url, "http://127.0.0.1/game");
  EXPECT_EQ(message->name, "JsCallClient");
  using Type = ScriptValue::Type;
  std::vector<Type> types;
  for (const ScriptValue& argument : message->arguments) types.push_back(argument.type);
  EXPECT_EQ(types, (std::vector<Type>{Type::kString, Type::kString, Type::kNumber, Type::kNumber,
                                      Type::kOther, Type::kOther, Type::kOther}));
  EXPECT_EQ(message->arguments[1].text, "title");
  EXPECT_EQ(message->arguments[2].payload, 7);
}

TEST(BridgeMessagesTest, AFramesLoadCarriesItsAddress) {
  const std::optional<BridgeMessage> message =
      DecodeBridgeMessage(R"({"kind":"load","main":false,"url":"http://127.0.0.1/frame"})");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->kind, BridgeMessage::Kind::kLoad);
  EXPECT_FALSE(message->main_frame);
  EXPECT_EQ(message->url, "http://127.0.0.1/frame");
}

TEST(BridgeMessagesTest, AnythingElseIsNoMessage) {
  for (const std::string& text : {
           std::string(""),
           std::string("null"),
           std::string("[]"),
           std::string(R"("text")"),
           std::string(R"({"kind":"load","main":false})"),
           std::string(R"({"kind":"load","main":0,"url":"u"})"),
           std::string(R"({"kind":"other","main":true,"url":"u"})"),
           std::string(R"({"kind":"call","main":true,"url":"u"})"),
           std::string(R"({"kind":"call","main":true,"url":"u","call":{"name":"x","args":[]}})"),
           CallMessage(R"({"name":"JsCallClient"})"),
           CallMessage(R"({"name":7,"args":[]})"),
           CallMessage(R"({"name":"JsCallClient","args":"6"})"),
           CallMessage("not json"),
           std::string(R"({"kind":"load","main":false,"url":"u"} trailing)"),
       }) {
    EXPECT_FALSE(DecodeBridgeMessage(text)) << text;
  }
}

TEST(BridgeMessagesTest, AMessageOverOneMebibyteIsDropped) {
  const std::string envelope = R"({"kind":"load","main":false,"url":""})";
  const std::string padding(kMaxBridgeMessageBytes - envelope.size(), 'a');
  const std::string whole = R"({"kind":"load","main":false,"url":")" + padding + "\"}";
  ASSERT_EQ(whole.size(), size_t{1024 * 1024});
  EXPECT_TRUE(DecodeBridgeMessage(whole));
  const std::string over = R"({"kind":"load","main":false,"url":")" + padding + "a\"}";
  EXPECT_FALSE(DecodeBridgeMessage(over));
}

TEST(BridgeMessagesTest, ACallNestedDeeperThanThirtyTwoIsDropped) {
  const std::optional<BridgeMessage> deepest = DecodeBridgeMessage(CallMessage(NestedCall(30)));
  ASSERT_TRUE(deepest);
  EXPECT_EQ(deepest->arguments.size(), 2u);
  EXPECT_FALSE(DecodeBridgeMessage(CallMessage(NestedCall(31))));
  EXPECT_FALSE(DecodeBridgeMessage(CallMessage(NestedCall(5000))));
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(DecodeBridgeMessage(
      CallMessage(R"({"name":"JsCallClient","args":["6",")" + std::string(100, '[') + "\"]}")));
}

}  // namespace
}  // namespace launcher::platform::linux_backend
