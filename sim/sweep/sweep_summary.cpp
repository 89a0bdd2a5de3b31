/*
 * Adds up the outcomes of many runs into one summary and decides whether the sweep passed. For
 * each expectation of the level it gathers holds, times, counts and receivers over all runs, links
 * it to an earlier one about the same event, and judges it by its own rate or else by the common
 * minimum. Expectations and outcomes are matched by index, so each run must bring an entry for
 * each expectation.
 */
#include "sim/sweep/sweep_summary.h"

#include <map>

#include "sim/level/value_text.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// Keeps the first seeds in the order of the outcomes. The totals are counted apart, so they go on
// past the cap.
void NoteSeed(std::vector<std::uint32_t>& seeds, std::uint32_t seed) {
  if (seeds.size() < kListedSeeds) {
    seeds.push_back(seed);
  }
}

bool HoldsEnough(std::uint64_t held, std::uint64_t runs, std::optional<Rate> minRate) {
  if (!minRate) {
    return held == runs;
  }
  // Multiplied out, not divided, so that rounding cannot lift a rate over the line: 949 of 1000 at
  // 95% compares 9490000 with 9500000 and fails.
  return held * 10000 >= static_cast<std::uint64_t>(minRate->basisPoints) * runs;
}

std::string Part(const std::optional<Located<std::string>>& text) { return text ? text->value : std::string(); }

// What an expectation's times are of: the event it describes, whatever its
// window, so that expectations about one event share its times. None for
// those without times.
std::optional<std::string> EventOf(const Expected& expected) {
  if (const auto* message = std::get_if<MessageExpectation>(&expected)) {
    // The first word keeps messages and effects apart, the line breaks keep the fields apart, and
    // the "=" tells data that is given from none. The texts are compared exactly, so a different
    // case makes a different event.
    return "message\n" + message->message.value + '\n' + message->to.value + '\n' + Part(message->from) + '\n' +
           (message->data ? "=" + ValueText(message->data->value) : std::string());
  }
  if (const auto* effect = std::get_if<EffectExpectation>(&expected)) {
    return "effect\n" + effect->kind.value + '\n' + Part(effect->object) + '\n' + Part(effect->name) + '\n' +
           Part(effect->from) + '\n' + Part(effect->to);
  }
  return std::nullopt;
}

ExpectationSummary SummariseOne(const Expectation& expectation, std::size_t index,
                                const std::vector<RunOutcome>& outcomes) {
  ExpectationSummary summary;
  summary.pos = expectation.pos;
  summary.rate = expectation.rate;
  const auto* message = std::get_if<MessageExpectation>(&expectation.what);
  summary.timed = message != nullptr || std::holds_alternative<EffectExpectation>(expectation.what);
  // The same condition under which ObserveOne tallies receivers; for other expectations the list
  // stays empty.
  if (message != nullptr && message->from) {
    summary.chooser = Quoted(message->message.value) + " from " + message->from->value;
    summary.everyArrival = message->timing.count.has_value();
  }
  std::vector<std::int64_t> times;
  std::vector<std::int64_t> counts;
  // Being sorted by name, the map gives the receivers an order that does not depend on which run
  // met them first.
  std::map<std::string, std::uint64_t> receivers;
  for (const RunOutcome& run : outcomes) {
    const ExpectationOutcome& outcome = run.expectations[index];
    if (outcome.held) {
      ++summary.held;
    } else {
      ++summary.failed;
      NoteSeed(summary.failedSeeds, run.seed);
    }
    if (outcome.at) {
      times.push_back(*outcome.at);
    }
    if (outcome.found) {
      counts.push_back(*outcome.found);
    }
    for (const auto& [receiver, arrivals] : outcome.receivers) {
      receivers[receiver] += arrivals;
      summary.arrivals += arrivals;
    }
  }
  summary.interval = WilsonInterval(summary.held, outcomes.size());
  if (summary.rate) {
    summary.heldAtRate = HoldsAtRate(summary.interval, *summary.rate);
  }
  // DistributionOf reads the first and last value, so it must not be given an empty list. It sorts
  // for itself; the order of the runs does not matter.
  if (summary.timed && !times.empty()) {
    summary.times = DistributionOf(std::move(times));
  }
  if (!counts.empty()) {
    summary.counts = DistributionOf(std::move(counts));
  }
  for (const auto& [receiver, count] : receivers) {
    summary.receivers.push_back(ReceiverCount{receiver, count});
  }
  return summary;
}

}  // namespace

// All ends are included. An interval of 3200 to 3800 holds the share 3500, but is not within 3000
// to 3700, as its upper end sticks out. Few runs make a wide interval, which can fail a range even
// when the measured share lies inside it.
bool HoldsAtRate(const Interval& interval, const ShareRange& rate) {
  if (rate.single) {
    return interval.low.basisPoints <= rate.least && rate.least <= interval.high.basisPoints;
  }
  return rate.least <= interval.low.basisPoints && interval.high.basisPoints <= rate.most;
}

SweepSummary Summarise(const std::string& file, const Level& level, const std::vector<RunOutcome>& outcomes,
                       const std::vector<std::string>& what, std::uint32_t firstSeed, std::optional<Rate> minRate) {
  SweepSummary summary;
  summary.file = file;
  summary.runs = outcomes.size();
  // Takes the sweep as complete. The program, module, run options and incomplete lines are not set
  // here, so they are left to the caller.
  summary.plannedRuns = outcomes.size();
  summary.firstSeed = firstSeed;
  summary.minRate = minRate;
  summary.passed = true;
  std::map<std::string, std::size_t> events;  // each to the first expectation about it
  for (std::size_t i = 0; i < level.expectations.size(); ++i) {
    ExpectationSummary expectation = SummariseOne(level.expectations[i], i, outcomes);
    expectation.what = i < what.size() ? what[i] : std::string();
    if (const auto event = EventOf(level.expectations[i].what)) {
      // Only the first expectation about an event is entered, so a third one points to the first
      // and not to the second, which itself only refers back.
      if (const auto earlier = events.find(*event); earlier != events.end()) {
        expectation.sameTimesAs = earlier->second;
      } else {
        events.emplace(*event, i);
      }
    }
    // A rate of its own replaces the common minimum; it is not asked for on top of it.
    const bool enough =
        expectation.rate ? expectation.heldAtRate : HoldsEnough(expectation.held, summary.runs, minRate);
    summary.passed = summary.passed && enough;
    summary.expectations.push_back(std::move(expectation));
  }
  for (const RunOutcome& run : outcomes) {
    if (!run.faults.empty()) {
      // Has to be asked before the counter goes up, so that the first faulty run in the order of
      // the outcomes supplies the text.
      if (summary.faultyRuns == 0) {
        summary.firstFault = run.faults.front();
      }
      ++summary.faultyRuns;
      NoteSeed(summary.faultySeeds, run.seed);
    }
  }
  // Engine misuse is a fault of the scripts, never a matter of chance.
  summary.passed = summary.passed && summary.faultyRuns == 0;
  return summary;
}

}  // namespace sim
