/*
 * Turns a percentage or a fraction into a rounded whole number of hundredths of a percent: "37.5%"
 * becomes 0.375, then 3750.
 */
#include "sim/text/share.h"

#include <cmath>
#include <sstream>
#include <string>

namespace sim {

std::optional<std::int32_t> ShareOfFraction(double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0)) {
    return std::nullopt;  // NaN too
  }
  return static_cast<std::int32_t>(std::lround(fraction * kWholeShare));
}

std::optional<std::int32_t> ParseShare(std::string_view text) {
  const bool percent = !text.empty() && text.back() == '%';
  const std::string number(percent ? text.substr(0, text.size() - 1) : text);
  std::istringstream in(number);
  double value = 0;
  // The number must reach the end of its text, so "95x" fails, and so does "95 %" with its space.
  if (number.empty() || !(in >> value) || !in.eof()) {
    return std::nullopt;
  }
  return ShareOfFraction(percent ? value / 100.0 : value);
}

}  // namespace sim
