#include "sim/level/value_text.h"

#include <array>
#include <charconv>

#include "sim/text/quoted.h"

namespace sim {

namespace {

using memory_engine::Value;

// The shortest text that reads back as the same float, the same in every
// build, with a point or an exponent.
std::string FloatText(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  // 2.0 is not the integer 2: a float always shows as one.
  if (text.find_first_of(".eni") == std::string::npos) {
    text += ".0";
  }
  return text;
}

}  // namespace

std::string ValueText(const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    return std::to_string(*i);
  }
  if (const auto* f = std::get_if<float>(&value)) {
    return FloatText(*f);
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    return Quoted(*text);
  }
  if (const auto* v = std::get_if<memory_engine::Vector3>(&value)) {
    return "(" + FloatText(v->x) + ", " + FloatText(v->y) + ", " + FloatText(v->z) + ")";
  }
  return "";
}

}  // namespace sim
