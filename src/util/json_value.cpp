#include "util/json_value.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace launcher {
namespace {

const JsonValue kNull;
const std::string kNoText;
const std::vector<JsonValue> kNoItems;

// Whether a number's magnitude, which does not fit a double, is too large rather than too
// small: where its first significant digit stands, counted from the units, with its exponent.
bool IsBeyondLargest(std::string_view digits) {
  const size_t exponent_at = std::min(digits.find_first_of("eE"), digits.size());
  std::string_view exponent_text = digits.substr(std::min(exponent_at + 1, digits.size()));
  if (exponent_text.starts_with('+')) exponent_text.remove_prefix(1);
  long long exponent = 0;
  const auto exponent_read =
      std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  if (exponent_read.ec == std::errc::result_out_of_range) return !exponent_text.starts_with('-');
  const std::string_view mantissa = digits.substr(0, exponent_at);
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  const long long place =
      static_cast<long long>(point) - static_cast<long long>(first) - (first < point ? 1 : 0);
  return place + exponent >= 0;
}

}  // namespace

JsonValue JsonValue::FromBool(bool value) {
  JsonValue result(Type::kBool);
  result.boolean_ = value;
  return result;
}

JsonValue JsonValue::FromNumberText(std::string_view text) {
  JsonValue result(Type::kNumber);
  result.text_ = text;
  return result;
}

JsonValue JsonValue::FromString(std::string text) {
  JsonValue result(Type::kString);
  result.text_ = std::move(text);
  return result;
}

JsonValue JsonValue::EmptyArray() { return JsonValue(Type::kArray); }

JsonValue JsonValue::EmptyObject() { return JsonValue(Type::kObject); }

double JsonValue::AsNumber() const {
  if (type_ != Type::kNumber) return 0;
  // from_chars, unlike strtod, reads a point as the decimal separator whatever the locale.
  const bool negative = text_.starts_with('-');
  const std::string_view digits = std::string_view(text_).substr(negative ? 1 : 0);
  double magnitude = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec ==
      std::errc::result_out_of_range) {
    // from_chars reports too large and too small alike, and leaves the value unset.
    magnitude = IsBeyondLargest(digits) ? std::numeric_limits<double>::infinity() : 0;
  }
  return negative ? -magnitude : magnitude;
}

const std::string& JsonValue::AsString() const { return type_ == Type::kString ? text_ : kNoText; }

const std::vector<JsonValue>& JsonValue::Items() const {
  return type_ == Type::kArray ? items_ : kNoItems;
}

const JsonValue& JsonValue::Member(std::string_view name) const {
  if (type_ != Type::kObject) return kNull;
  for (size_t i = names_.size(); i-- > 0;) {
    if (names_[i] == name) return items_[i];
  }
  return kNull;
}

void JsonValue::Append(JsonValue item) { items_.push_back(std::move(item)); }

void JsonValue::AddMember(std::string name, JsonValue value) {
  names_.push_back(std::move(name));
  items_.push_back(std::move(value));
}

}  // namespace launcher
