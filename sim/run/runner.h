// Runs a level on the in-memory engine: builds its world, attaches the
// scripts and sends each "BeginScript", then plays the steps in time order
// while the clock advances and timers fire, checking the expectations.
//
// At one instant, timers due by then fire first, then the steps of that time
// in file order, then the state checks of that time. The run ends at `until`
// (the option, else the level's), else at the latest time a step or an
// expectation names. Engine misuse (a reference not given back, a block
// leaked, a call the engine would reject) is a fault of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "memory_engine/memory_engine.h"
#include "memory_engine/module_entry.h"
#include "sim/level/level.h"
#include "sim/run/run_result.h"

namespace sim {

// More calls into the engine than any real level makes in a run: a
// contraption the size of a mission makes some thousands an hour.
inline constexpr std::size_t kEngineCallsByDefault = 1000000;

struct RunOptions {
  std::optional<std::uint32_t> seed;  // overrides the level's
  std::optional<std::int64_t> until;  // overrides the level's
  // Saves and reloads the game after every step, as a "save_reload" step
  // would: what the scripts do must not depend on whether the game was saved.
  bool reloadAfterEveryStep = false;
  // The run stops, as a fault, once the module has made more than
  // `engineCalls` calls into the engine: a timer or relay repeating without
  // end would otherwise run for hours, its trace growing all the while (each
  // call adds at most a few lines, so this bounds the memory too). For a
  // fuzzer, which needs every input to be over quickly, the run also ends by
  // `latestEnd` at the latest.
  std::size_t engineCalls = kEngineCallsByDefault;
  std::optional<std::int64_t> latestEnd;
  // Called at the end of the run, while the engine is still there, to look
  // at what it logged (the calls the module made, the deliveries).
  std::function<void(const memory_engine::Engine&, const ObjectNames&)> inspect;
};

RunResult RunLevel(const Level& level, memory_engine::ModuleEntry entry, const RunOptions& options);

}  // namespace sim
