// What a run of a level produced: its trace, the outcome of each expectation
// and the misuse the engine saw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/level/level.h"
#include "sim/level/object_names.h"
#include "sim/run/trace.h"

namespace sim {

struct ExpectationResult {
  SourcePos pos;
  bool held = false;
  std::string what;     // what was expected, in words
  std::string account;  // what happened instead, or how it held
  // When it was checked: a window, or one moment (from == to) for a state
  // check and for `at`; none for "at some time in the run" (or never in it).
  std::optional<TimeWindow> window;
  bool never = false;                 // it held when nothing matched
  std::optional<std::int64_t> found;  // with a `count`: how many matched in its window
};

struct RunResult {
  ObjectNames names;
  std::vector<TraceEvent> events;
  std::vector<ExpectationResult> expectations;  // in the order of the file
  std::vector<std::string> faults;              // engine misuse, leaks, run-away timers
  // The timers that had not fired when the run ended, in handle order.
  std::vector<memory_engine::TimerInfo> pending;
  std::int64_t end = 0;  // the virtual time the run stopped at
  // When a run-away stopped the run before `end`: the clock's time then.
  std::optional<std::int64_t> stoppedAt;
  // The deepest the scripts' deliveries nested inside one another (0 when
  // none started inside another), the event of that delivery and of the one
  // from outside that its relays began with.
  std::int32_t deepestNesting = 0;
  std::size_t deepestEvent = 0;
  std::size_t deepestBegan = 0;

  std::size_t HeldCount() const {
    std::size_t held = 0;
    for (const ExpectationResult& result : expectations) {
      held += result.held ? 1 : 0;
    }
    return held;
  }

  bool Passed() const {
    if (!faults.empty()) {
      return false;
    }
    for (const ExpectationResult& result : expectations) {
      if (!result.held) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace sim
