// The random-timer-negative-bound rule: a TrapRandomTimer bound below 0,
// which the script passes on to the engine as a negative delay.
#include "sim/lint/lint_rules.h"

namespace sim {

void CheckNegativeDelay(const World& world, const PlacedScript& placed, const Note* note, Diagnostics& diagnostics) {
  if (placed.script->name != "TrapRandomTimer") {
    return;
  }
  for (const char* key : {"min_time", "max_time"}) {
    const NoteReading bound = ReadAtStart(world, note, key, placed.pos);
    if (bound.misread || bound.value >= 0) {
      continue;
    }
    const bool variable = !bound.questVar.empty();
    diagnostics.Add(Severity::Warning, bound.pos,
                    "\"" + std::string(key) + "\" reads " + std::to_string(bound.value) +
                        (variable ? " from $" + bound.questVar + " when the level starts" : std::string()) +
                        ": a negative delay is passed on to the engine as written, and what the game does with it "
                        "is the engine's (the simulator fires it at once, as a delay of 0); make it 0 or more",
                    "random-timer-negative-bound");
  }
}

}  // namespace sim
