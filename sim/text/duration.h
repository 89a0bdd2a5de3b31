// Times in a level file and in the trace, in milliseconds of virtual time.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// The engine's clock and message times are 32-bit: the latest moment a run
// or a level's time can reach.
constexpr std::int64_t kLatestTime = std::numeric_limits<std::int32_t>::max();

// "250ms", "1.5s", "35min", "34min 59.999s" or a plain number of ms; none
// when the text is not a time of zero or more on the engine's clock.
std::optional<std::int64_t> ParseDuration(std::string_view text);

// "250ms", "1.5s", "1min 30.5s", "35min": a form that reads back exactly, as
// a designer would write it into a level.
std::string FormatDuration(std::int64_t ms);

}  // namespace sim
