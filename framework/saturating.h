// 32-bit arithmetic on values from the engine or the designer that clamps at
// the ends of the range instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace saturating_detail {
constexpr std::int32_t Clamp(std::int64_t wide) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(wide < low ? low : (wide > high ? high : wide));
}
}  // namespace saturating_detail

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return saturating_detail::Clamp(std::int64_t{a} + b);
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return saturating_detail::Clamp(std::int64_t{a} - b);
}
