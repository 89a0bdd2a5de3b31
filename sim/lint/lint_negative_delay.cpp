// The rules on negative times in a note: random-timer-negative-bound for a
// TrapRandomTimer bound below 0, which the script passes on to the engine as
// a negative delay, and note-time-negative for every other key in
// milliseconds.
#include <algorithm>

#include "sim/lint/lint_script_rules.h"
#include "sim/lint/rules.h"

namespace sim {

namespace {

// "reads -450" or "reads -450 from $gap when the level starts".
std::string Reads(const NoteReading& reading) {
  return "reads " + std::to_string(reading.value) +
         (reading.questVar.empty() ? std::string() : " from $" + reading.questVar + " when the level starts");
}

}  // namespace

void CheckRandomTimerNegativeBound(const ScriptSite& site) {
  for (const char* key : {"min_time", "max_time"}) {
    const NoteReading bound = site.Read(key);
    if (bound.misread || bound.value >= 0) {
      continue;
    }
    Report(site.diagnostics, Rule::RandomTimerNegativeBound, bound.pos,
           "\"" + std::string(key) + "\" " + Reads(bound) +
               ": a negative delay is passed on to the engine as written, and what the game does with it "
               "is the engine's (the simulator fires it at once, as a delay of 0); make it 0 or more");
  }
}

void CheckNoteTimeNegative(const ScriptSite& site) {
  const std::vector<Rule>& own = site.script.rules;
  if (std::find(own.begin(), own.end(), Rule::RandomTimerNegativeBound) != own.end()) {
    return;
  }
  for (const NoteKeyUse& key : site.script.noteKeys) {
    if (key.unit != "ms") {
      continue;
    }
    const NoteReading time = site.Read(key.key);
    if (time.misread || time.value >= 0) {
      continue;
    }
    Report(site.diagnostics, Rule::NoteTimeNegative, time.pos,
           "\"" + key.key + "\" " + Reads(time) + ": " + site.script.name +
               " passes a negative time on to the engine as written, and what the game does with it is the "
               "engine's; write the time in milliseconds, above 0");
  }
}

}  // namespace sim
