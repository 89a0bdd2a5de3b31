// The random-timer-negative-bound rule: a TrapRandomTimer bound below 0,
// which the script passes on to the engine as a negative delay.
#include "sim/lint/lint_script_rules.h"
#include "sim/lint/rules.h"

namespace sim {

void CheckRandomTimerNegativeBound(const ScriptSite& site) {
  for (const char* key : {"min_time", "max_time"}) {
    const NoteReading bound = site.Read(key);
    if (bound.misread || bound.value >= 0) {
      continue;
    }
    const bool variable = !bound.questVar.empty();
    Report(site.diagnostics, Rule::RandomTimerNegativeBound, bound.pos,
           "\"" + std::string(key) + "\" reads " + std::to_string(bound.value) +
               (variable ? " from $" + bound.questVar + " when the level starts" : std::string()) +
               ": a negative delay is passed on to the engine as written, and what the game does with it "
               "is the engine's (the simulator fires it at once, as a delay of 0); make it 0 or more");
  }
}

}  // namespace sim
