#include "sim/text/duration.h"

#include <cctype>

namespace sim {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;

std::optional<std::int64_t> UnitScale(std::string_view unit) {
  if (unit.empty() || unit == "ms") {
    return 1;
  }
  if (unit == "s") {
    return kMsPerSecond;
  }
  if (unit == "min") {
    return kMsPerMinute;
  }
  return std::nullopt;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

namespace {

// One "1.5s" of a time: the ms, or none.
std::optional<std::int64_t> ParsePart(std::string_view text, bool unitRequired) {
  std::size_t at = 0;
  std::int64_t whole = 0;
  std::size_t digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
    whole = whole * 10 + (text[at] - '0');
    if (whole > kLatestTime) {
      return std::nullopt;
    }
  }
  // The fraction as a count of units of 10^-(its digits).
  std::int64_t fraction = 0;
  std::int64_t fractionScale = 1;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
      if (fractionScale >= kMsPerMinute * 1000) {
        return std::nullopt;
      }
      fraction = fraction * 10 + (text[at] - '0');
      fractionScale *= 10;
    }
  }
  const std::string_view unit = text.substr(at);
  const auto scale = UnitScale(unit);
  if (digits == 0 || !scale || (unitRequired && unit.empty())) {
    return std::nullopt;
  }
  // A fraction must come to whole milliseconds.
  if ((fraction * *scale) % fractionScale != 0) {
    return std::nullopt;
  }
  return whole * *scale + fraction * *scale / fractionScale;
}

}  // namespace

std::optional<std::int64_t> ParseDuration(std::string_view text) {
  // Parts like "34min 59.999s" add up; only a lone number may go without unit.
  const bool severalParts = text.find(' ') != std::string_view::npos;
  std::int64_t total = 0;
  while (true) {
    const std::size_t space = text.find(' ');
    const auto part = ParsePart(text.substr(0, space), severalParts);
    if (!part) {
      return std::nullopt;
    }
    total += *part;
    if (total > kLatestTime) {
      return std::nullopt;
    }
    if (space == std::string_view::npos) {
      return total;
    }
    text.remove_prefix(space + 1);
  }
}

std::string FormatDuration(std::int64_t ms) {
  if (ms < 0) {
    return "-" + FormatDuration(-ms);
  }
  if (ms < kMsPerSecond) {
    return std::to_string(ms) + "ms";
  }
  if (ms % kMsPerMinute == 0) {
    return std::to_string(ms / kMsPerMinute) + "min";
  }
  // Past a minute, minutes and the rest apart: "12min 30s", not "750s".
  if (ms > kMsPerMinute) {
    return std::to_string(ms / kMsPerMinute) + "min " + FormatDuration(ms % kMsPerMinute);
  }
  std::string text = std::to_string(ms / kMsPerSecond);
  if (ms % kMsPerSecond != 0) {
    std::string millis = std::to_string(kMsPerSecond + ms % kMsPerSecond).substr(1);
    millis.erase(millis.find_last_not_of('0') + 1);
    text += "." + millis;
  }
  return text + "s";
}

}  // namespace sim
