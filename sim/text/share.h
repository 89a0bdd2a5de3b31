// Shares of the runs of a sweep as a designer writes them: "95%", "37.5%" or
// a fraction, 0.95. Kept in hundredths of a percent, so that both builds
// compare and print the same digits whatever their floating point.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

constexpr std::int32_t kWholeShare = 10000;  // 100%

// "95%" or "0.95"; none unless from 0% to 100%.
std::optional<std::int32_t> ParseShare(std::string_view text);
// 0.95; none unless from 0 to 1.
std::optional<std::int32_t> ShareOfFraction(double fraction);

}  // namespace sim
