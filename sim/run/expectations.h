// Checks the expectations of a level against a run: messages and debug lines
// against the trace once it is complete, state checks against the engine at
// their moment.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "memory_engine/memory_engine.h"
#include "sim/level/level.h"
#include "sim/run/run_result.h"

namespace sim {

// Whether an event is what the expectation is about, at whatever time.
bool IsExpectedMessage(const MessageExpectation& expected, const TraceEvent& event, const ObjectNames& names);
bool IsExpectedEffect(const EffectExpectation& expected, const TraceEvent& event, const ObjectNames& names);

ExpectationResult CheckMessage(const MessageExpectation& expected, const std::vector<TraceEvent>& events,
                               const ObjectNames& names);
ExpectationResult CheckDebug(const DebugExpectation& expected, const std::vector<TraceEvent>& events);
ExpectationResult CheckEffect(const EffectExpectation& expected, const std::vector<TraceEvent>& events,
                              const ObjectNames& names);
// The latest moment an expectation names; 0 when it names none.
std::int64_t LatestMoment(const Expected& expected);
// Checks an expectation against the complete trace; none for a state check,
// which is made at its moment.
std::optional<ExpectationResult> CheckTrace(const Expected& expected, const std::vector<TraceEvent>& events,
                                            const ObjectNames& names);

ExpectationResult CheckState(const StateExpectation& expected, const memory_engine::Engine& engine,
                             const ObjectNames& names);

}  // namespace sim
