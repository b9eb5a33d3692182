#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// One value of a JSON text, as ParseJsonText reads it. Asking a value for what it is not gives
// an empty answer (an empty text, no items, the null value), never an error, so that a reader
// of text from outside can follow a path without testing each step.
class JsonValue {
 public:
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

  JsonValue() = default;  // null
  static JsonValue FromBool(bool value);
  // `text` is a number as the JSON text wrote it; it is converted only when asked for, so a
  // reader that never asks carries no conversion code.
  static JsonValue FromNumberText(std::string_view text);
  static JsonValue FromString(std::string text);
  static JsonValue EmptyArray();
  static JsonValue EmptyObject();

  Type type() const { return type_; }
  bool IsBool() const { return type_ == Type::kBool; }
  bool IsNumber() const { return type_ == Type::kNumber; }
  bool IsString() const { return type_ == Type::kString; }
  bool IsArray() const { return type_ == Type::kArray; }
  bool IsObject() const { return type_ == Type::kObject; }

  bool AsBool() const { return type_ == Type::kBool && boolean_; }
  // The nearest double to a number (infinite beyond the double's range); 0 for anything else.
  double AsNumber() const;
  // The text of a string; empty for anything else.
  const std::string& AsString() const;
  // An array's items in order; none for anything else.
  const std::vector<JsonValue>& Items() const;
  // An object's member of that name (the last one, when a name is repeated); the null value
  // when there is none or this is no object.
  const JsonValue& Member(std::string_view name) const;

  // Building: an item at the end of an array, a member at the end of an object.
  void Append(JsonValue item);
  void AddMember(std::string name, JsonValue value);

 private:
  explicit JsonValue(Type type) : type_(type) {}

  Type type_ = Type::kNull;
  bool boolean_ = false;
  std::string text_;                // a string's text, a number's digits
  std::vector<std::string> names_;  // an object's member names, one for each of items_
  std::vector<JsonValue> items_;
};

}  // namespace launcher
