// One run of a sweep, reduced to what the sweep's report needs: per
// expectation whether it held, when what it is about first happened, how many
// times it did when it is counted and, for a message from a named sender,
// which objects received the sender's messages of that name.
// Worker processes pass these on as one JSON line per run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memory_engine/module_entry.h"
#include "sim/level/level.h"
#include "sim/run/run_result.h"

namespace sim {

struct ExpectationOutcome {
  bool held = false;
  std::optional<std::int64_t> at;  // the first occurrence, anywhere in the run
  // Who received the sender's messages of that name, and how many each: of
  // the first one only, or of every one when the expectation counts them
  // (a chooser that passes on several picks anew each time).
  std::map<std::string, std::uint64_t> receivers;
  std::optional<std::int64_t> found;  // with a `count`: how many in its window
};

struct RunOutcome {
  std::uint32_t seed = 0;
  std::vector<ExpectationOutcome> expectations;  // in the order of the file
  std::vector<std::string> faults;
};

// The outcome of a finished run; the level's expectations and the result's
// are in the same order.
RunOutcome Observe(const Level& level, const RunResult& result, std::uint32_t seed);

// Runs the level with the seeds first, first + 1, ..., count of them, each
// with a budget of `engineCalls`; the expectations' words (the same in every
// run) go to `what`.
std::vector<RunOutcome> RunSeeds(const Level& level, memory_engine::ModuleEntry entry, std::uint32_t first,
                                 std::uint32_t count, std::size_t engineCalls, std::vector<std::string>& what);
// The same, handing each outcome on as its run ends; `what` is set before
// the first.
void RunSeedsInTurn(const Level& level, memory_engine::ModuleEntry entry, std::uint32_t first, std::uint32_t count,
                    std::size_t engineCalls, std::vector<std::string>& what,
                    const std::function<void(RunOutcome)>& onOutcome);

std::string OutcomeLine(const RunOutcome& outcome);
// None when the line is not one OutcomeLine writes for `expectations`
// expectations.
std::optional<RunOutcome> ParseOutcomeLine(std::string_view line, std::size_t expectations);

}  // namespace sim
