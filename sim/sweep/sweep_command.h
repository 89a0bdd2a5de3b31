// tolvane-sim sweep: runs a level with many seeds, in worker processes side
// by side, and reports per expectation how often it held and when what it is
// about happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/level/level.h"
#include "sim/run/runner.h"

namespace sim {

struct SweepOptions {
  std::uint32_t runs = 0;
  std::optional<std::uint32_t> firstSeed;  // the level's seed (else 0) when not given
  std::optional<unsigned> jobs;            // the number of processors when not given
  bool json = false;
  std::string html;     // where to write the sweep's page, if anywhere
  std::string minRate;  // "0.95" or "95%": the least hold rate that passes
  std::string modulePath;
  std::string program;  // tolvane-sim as it was called, for the commands to paste
  bool force = false;   // despite the lint's errors; workers and the commands to paste say so too
  std::size_t engineCalls = kEngineCallsByDefault;  // the budget of each run
  // A worker's part: the runs' outcomes as lines, for the process that
  // started it (see OutcomeLine), after one line of the expectations' words.
  bool worker = false;
};

// The exit code: 0 passed, 1 failed, 2 the sweep could not run.
int Sweep(const std::string& file, const Level& level, const SweepOptions& options);

}  // namespace sim
