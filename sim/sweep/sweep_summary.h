// What a sweep found, per expectation over all its runs: how often it held
// and whether at the rate it states, when what it is about happened, how many
// times when it is counted, and who received the messages of a chooser.
#pragma once

#include <cstdint>
#include <optional>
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
  std::uint64_t count = 0;  // runs whose first went there, or arrivals there
};

struct ExpectationSummary {
  SourcePos pos;
  std::string what;
  std::uint64_t held = 0;
  Interval interval;
  std::optional<ShareRange> rate;          // the share of runs it should hold in
  bool heldAtRate = false;                 // the interval lies within it (or holds it)
  bool timed = false;                      // about a message or an effect
  std::optional<Distribution> times;       // of the runs where it happened
  std::optional<std::size_t> sameTimesAs;  // an earlier expectation about the same event
  std::optional<Distribution> counts;      // with a `count`: how many in its window, per run
  std::string chooser;                     // "\"TurnOn\" from Chooser", when receivers count
  bool everyArrival = false;               // receivers of every such message, not only the first
  std::uint64_t arrivals = 0;              // what the receivers' counts add up to
  std::vector<ReceiverCount> receivers;    // by name
  std::vector<std::uint32_t> failedSeeds;  // the first few
  std::uint64_t failed = 0;
};

struct SweepSummary {
  std::string program = "tolvane-sim";  // as it was called, for the commands to paste
  std::string file;                     // as given on the command line
  bool forced = false;                  // run with --force, as the commands to paste are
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
  // The module the sweep was given with --module, which the commands to
  // paste must load too to repeat its runs; empty for the one by default.
  std::string modulePath;
  // The runs asked for; more than `runs` when workers died, each of them
  // named in `incomplete`, with its seeds.
  std::uint64_t plannedRuns = 0;
  std::vector<std::string> incomplete;
  bool passed = false;
};

// `outcomes` in the order of their seeds; `what` the expectations' words.
// An expectation with a `rate` passes by it, the others by `minRate` (by
// holding in every run without one).
SweepSummary Summarise(const std::string& file, const Level& level, const std::vector<RunOutcome>& outcomes,
                       const std::vector<std::string>& what, std::uint32_t firstSeed, std::optional<Rate> minRate);

// Whether a hold rate's interval lies within a range of shares, or holds the
// one share.
bool HoldsAtRate(const Interval& interval, const ShareRange& rate);

}  // namespace sim
