// The module's scripts with a stopwatch around their handlers, so a run can
// tell the module's time from the engine's.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/script_module.h"

namespace bench {

// The time the handlers take, each apart from the handlers of the deliveries
// it starts: from a handler's start to its first nested delivery's, and from
// its last nested delivery's end to its own. What lies between, the engine's
// walk along the links and the nested handlers, is not the handler's. So the
// services a handler calls count as its own, except for the deliveries its
// relays make.
class HandlerClock {
public:
  void Enter();
  void Leave();
  std::int64_t Calls() const { return calls; }
  std::chrono::nanoseconds Spent() const { return spent; }

private:
  using Clock = std::chrono::steady_clock;
  struct Frame {
    Clock::time_point start;
    Clock::time_point firstNestedStart;
    Clock::time_point lastNestedEnd;
    bool nested;
  };

  std::vector<Frame> frames;  // the handlers under way, innermost last
  std::int64_t calls = 0;
  std::chrono::nanoseconds spent{0};
};

// The clock every timed script reports to.
HandlerClock& Handlers();

// An instance of the module's script of that name whose handlers report to
// Handlers(); null when the module has no such script.
IScript* TimedInstance(const char* scriptName, std::int32_t objectId);

// The same as a factory of the class-table form, to register with the engine.
template <const char* ScriptName>
IScript* TimedFactory(const char* /*className*/, std::int32_t objectId) {
  return TimedInstance(ScriptName, objectId);
}

}  // namespace bench
