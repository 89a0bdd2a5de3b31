// A sweep's summary as text for a designer or as one JSON document; the same
// whatever the number of workers.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "sim/sweep/sweep_summary.h"

namespace sim {

nlohmann::ordered_json SweepJson(const SweepSummary& summary);
void PrintSweep(const SweepSummary& summary, std::ostream& out);

// "PROGRAM run LEVEL --seed K", to paste, with " --force" when forced;
// PROGRAM is tolvane-sim as it was called, e.g. build/native/sim/tolvane-sim.
std::string RunCommandFor(const std::string& program, const std::string& file, std::uint32_t seed, bool forced = false);
// "99.62%"
std::string PercentText(Rate rate);

}  // namespace sim
