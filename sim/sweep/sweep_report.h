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

// The shells a command to paste is written for: those of the platform
// tolvane-sim runs on.
enum class Shell { Posix, Windows };
#ifdef _WIN32
constexpr Shell kThisShell = Shell::Windows;
#else
constexpr Shell kThisShell = Shell::Posix;
#endif

// "PROGRAM run LEVEL --seed K", to paste, with " --force" when forced and
// "--module MODULE" before "run" when given; PROGRAM is tolvane-sim as it
// was called, e.g. build/native/sim/tolvane-sim.
std::string RunCommandFor(const std::string& program, const std::string& file, std::uint32_t seed, bool forced = false,
                          const std::string& module = "", Shell shell = kThisShell);
// "99.62%"
std::string PercentText(Rate rate);

}  // namespace sim
