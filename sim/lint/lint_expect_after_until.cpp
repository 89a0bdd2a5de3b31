// The expect-after-until rule: an expectation whose time lies wholly after
// the level's `until`, which the run never reaches.
#include "sim/lint/lint_rules.h"
#include "sim/lint/rules.h"
#include "sim/text/duration.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// The timing of an expectation of what happens; null for a state check.
const Timing* TimingOf(const Expected& what) {
  if (const auto* message = std::get_if<MessageExpectation>(&what)) {
    return &message->timing;
  }
  if (const auto* debug = std::get_if<DebugExpectation>(&what)) {
    return &debug->timing;
  }
  if (const auto* effect = std::get_if<EffectExpectation>(&what)) {
    return &effect->timing;
  }
  return nullptr;
}

}  // namespace

void CheckExpectationsAfterUntil(const Level& level, Diagnostics& diagnostics) {
  if (!level.until) {
    return;
  }
  const std::string until = "until = " + Quoted(FormatDuration(*level.until));
  for (const Expectation& expectation : level.expectations) {
    if (const Timing* timing = TimingOf(expectation.what)) {
      if (!timing->window || timing->window->from <= *level.until) {
        continue;
      }
      // Nothing happens where the run never goes: a "never" holds there, as does a count that may be 0.
      const bool holds = timing->never || (timing->count && timing->count->least == 0);
      const TimeWindow& window = *timing->window;
      Report(diagnostics, Rule::ExpectAfterUntil, expectation.pos,
             "this expectation's time (" +
                 (window.from == window.to ? FormatDuration(window.from)
                                           : FormatDuration(window.from) + " to " + FormatDuration(window.to)) +
                 ") lies after " + until + ": the run ends before it, so it " +
                 (holds ? "holds without checking anything" : "fails") + "; set until = " +
                 Quoted(FormatDuration(window.to)) + " or later, or move the expectation into the run");
    } else if (const auto& state = std::get<StateExpectation>(expectation.what); state.at && *state.at > *level.until) {
      Report(diagnostics, Rule::ExpectAfterUntil, expectation.pos,
             "this check at " + FormatDuration(*state.at) + " lies after " + until +
                 ": the run ends before it, so it fails; set until = " + Quoted(FormatDuration(*state.at)) +
                 " or later, or move the check into the run");
    }
  }
}

}  // namespace sim
