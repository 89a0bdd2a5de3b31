// What a sweep found, per expectation over all its runs, as text for a
// designer or as one JSON document; the same whatever the number of workers.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/level/level.h"
#include "sim/sweep/sweep_run.h"
#include "sim/sweep/sweep_stats.h"

namespace sim {

// A sweep's failing seeds are listed up to this many.
constexpr std::size_t kListedSeeds = 5;

struct ReceiverCount {
  std::string receiver;
  std::uint64_t runs = 0;
};

struct ExpectationSummary {
  SourcePos pos;
  std::string what;
  std::uint64_t held = 0;
  Interval interval;
  bool timed = false;                      // about a message or an effect
  std::optional<Distribution> times;       // of the runs where it happened
  std::string chooser;                     // "\"TurnOn\" from Chooser", when receivers count
  std::vector<ReceiverCount> receivers;    // by name
  std::vector<std::uint32_t> failedSeeds;  // the first few
  std::uint64_t failed = 0;
};

struct SweepSummary {
  std::string file;     // as given on the command line
  bool forced = false;  // run with --force, as the commands to paste are
  std::uint64_t runs = 0;
  std::uint32_t firstSeed = 0;
  std::optional<Rate> minRate;
  std::vector<ExpectationSummary> expectations;
  std::uint64_t faultyRuns = 0;
  std::vector<std::uint32_t> faultySeeds;  // the first few
  std::string firstFault;
  // What each command to paste adds after the seed: " --max-engine-calls N"
  // when the sweep's runs had another budget than `run` gives by default.
  std::string runOptions;
  // The runs asked for; more than `runs` when workers died, each of them
  // named in `incomplete`, with its seeds.
  std::uint64_t plannedRuns = 0;
  std::vector<std::string> incomplete;
  bool passed = false;
};

// `outcomes` in the order of their seeds; `what` the expectations' words.
SweepSummary Summarise(const std::string& file, const Level& level, const std::vector<RunOutcome>& outcomes,
                       const std::vector<std::string>& what, std::uint32_t firstSeed, std::optional<Rate> minRate);

nlohmann::ordered_json SweepJson(const SweepSummary& summary);
void PrintSweep(const SweepSummary& summary, std::ostream& out);

// "tolvane-sim run LEVEL --seed K", to paste, with " --force" when forced.
std::string RunCommandFor(const std::string& file, std::uint32_t seed, bool forced = false);
// "99.62%"
std::string PercentText(Rate rate);

}  // namespace sim
