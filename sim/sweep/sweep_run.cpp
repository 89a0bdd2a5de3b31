/*
 * Runs a level seed by seed, reduces each result to a small outcome and converts outcomes to and
 * from lines of text. RunSeedsInTurn hands an outcome on before the next run starts, so full
 * traces do not pile up; RunSeeds collects the same outcomes in a vector. OutcomeLine and
 * ParseOutcomeLine are two halves of one format and have to change together.
 */
#include "sim/sweep/sweep_run.h"

#include <nlohmann/json.hpp>

#include "engine/ascii_case.h"
#include "sim/run/expectations.h"
#include "sim/run/runner.h"

namespace sim {

namespace {

using Json = nlohmann::ordered_json;

// The result points into the vector given, so it is good only while that vector stays unchanged.
// Null means that no event matched.
const TraceEvent* FirstOf(const std::vector<TraceEvent>& events, const std::function<bool(const TraceEvent&)>& is) {
  for (const TraceEvent& event : events) {
    if (is(event)) {
      return &event;
    }
  }
  return nullptr;
}

// Whether it held and the number found are taken over from the check already made; the trace is
// searched only for the time and the receivers. The time does not depend on the check, so a failed
// expectation can still have one.
ExpectationOutcome ObserveOne(const Expectation& expectation, const ExpectationResult& checked,
                              const RunResult& result) {
  ExpectationOutcome outcome;
  outcome.held = checked.held;
  const TraceEvent* first = nullptr;
  if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
    first = FirstOf(result.events,
                    [&](const TraceEvent& event) { return IsExpectedMessage(*message, event, result.names); });
    if (message->from) {
      // A random choice shows in who got the sender's messages of that name:
      // the first, or each of those counted.
      const ObjectId from = result.names.IdOf(message->from->value);
      // The expected receiver and data are left out of this test: a message that went to another
      // object than the expected one is counted under that object, which is how the spread of a
      // random choice becomes visible.
      for (const TraceEvent& event : result.events) {
        if (event.kind == "message" && event.from == from &&
            EqualNoCase(event.name.c_str(), message->message.value.c_str())) {
          ++outcome.receivers[result.names.Label(event.to)];
          // Without a count the tally ends at one receiver with 1.
          if (!message->timing.count) {
            break;
          }
        }
      }
    }
  } else if (const auto* effect = std::get_if<EffectExpectation>(&expectation.what)) {
    first =
        FirstOf(result.events, [&](const TraceEvent& event) { return IsExpectedEffect(*effect, event, result.names); });
  }
  if (first != nullptr) {
    outcome.at = first->t;
  }
  outcome.found = checked.found;
  return outcome;
}

}  // namespace

RunOutcome Observe(const Level& level, const RunResult& result, std::uint32_t seed) {
  RunOutcome outcome;
  outcome.seed = seed;
  outcome.faults = result.faults;
  for (std::size_t i = 0; i < level.expectations.size() && i < result.expectations.size(); ++i) {
    outcome.expectations.push_back(ObserveOne(level.expectations[i], result.expectations[i], result));
  }
  return outcome;
}

std::vector<RunOutcome> RunSeeds(const Level& level, memory_engine::ModuleEntry entry, std::uint32_t first,
                                 std::uint32_t count, std::size_t engineCalls, std::vector<std::string>& what) {
  std::vector<RunOutcome> outcomes;
  outcomes.reserve(count);
  RunSeedsInTurn(level, entry, first, count, engineCalls, what,
                 [&](RunOutcome outcome) { outcomes.push_back(std::move(outcome)); });
  return outcomes;
}

void RunSeedsInTurn(const Level& level, memory_engine::ModuleEntry entry, std::uint32_t first, std::uint32_t count,
                    std::size_t engineCalls, std::vector<std::string>& what,
                    const std::function<void(RunOutcome)>& onOutcome) {
  for (std::uint32_t i = 0; i < count; ++i) {
    RunOptions options;
    options.seed = first + i;
    options.engineCalls = engineCalls;
    const RunResult result = RunLevel(level, entry, options);
    // With a count of 0 this is never reached, and the caller's words stay as they were.
    if (i == 0) {
      what.clear();
      for (const ExpectationResult& checked : result.expectations) {
        what.push_back(checked.what);
      }
    }
    onOutcome(Observe(level, result, first + i));
  }
}

// {"seed":7,"faults":[],"expect":[[1,601,{"VaultDoor #4":1},null],[0,null,{},2]]}
std::string OutcomeLine(const RunOutcome& outcome) {
  Json expectations = Json::array();
  for (const ExpectationOutcome& expectation : outcome.expectations) {
    Json receivers = Json::object();
    for (const auto& [receiver, times] : expectation.receivers) {
      receivers[receiver] = times;
    }
    // The four fields are known by position only, so a missing value is written as null to keep
    // the others in place.
    expectations.push_back(Json::array({expectation.held ? 1 : 0, expectation.at ? Json(*expectation.at) : Json(),
                                        std::move(receivers), expectation.found ? Json(*expectation.found) : Json()}));
  }
  return Json{{"seed", outcome.seed}, {"faults", outcome.faults}, {"expect", std::move(expectations)}}.dump();
}

std::optional<RunOutcome> ParseOutcomeLine(std::string_view line, std::size_t expectations) {
  // The last argument turns exceptions off. A malformed line gives a discarded value, which is not
  // an object and so fails the test below.
  const Json json = Json::parse(line, nullptr, false);
  // Each key is tested for before it is read, since reading a missing key of a const object is
  // undefined. A line with another number of expectations is refused too, as entries are matched
  // by position.
  if (!json.is_object() || !json.contains("seed") || !json["seed"].is_number_unsigned() || !json.contains("faults") ||
      !json["faults"].is_array() || !json.contains("expect") || !json["expect"].is_array() ||
      json["expect"].size() != expectations) {
    return std::nullopt;
  }
  RunOutcome outcome;
  outcome.seed = json["seed"].get<std::uint32_t>();
  for (const Json& fault : json["faults"]) {
    if (!fault.is_string()) {
      return std::nullopt;
    }
    outcome.faults.push_back(fault.get<std::string>());
  }
  for (const Json& entry : json["expect"]) {
    // The size is tested before the fields, so that entry[0] to entry[3] exist when they are
    // looked at.
    if (!entry.is_array() || entry.size() != 4 || !entry[0].is_number_integer() ||
        !(entry[1].is_null() || entry[1].is_number_integer()) || !entry[2].is_object() ||
        !(entry[3].is_null() || entry[3].is_number_integer())) {
      return std::nullopt;
    }
    ExpectationOutcome expectation;
    expectation.held = entry[0].get<int>() != 0;
    if (!entry[1].is_null()) {
      expectation.at = entry[1].get<std::int64_t>();
    }
    for (const auto& [receiver, times] : entry[2].items()) {
      // The parser gives whole numbers without a minus sign the unsigned kind, so 3 passes while
      // -3 and 1.5 refuse the whole line.
      if (!times.is_number_unsigned()) {
        return std::nullopt;
      }
      expectation.receivers[receiver] = times.get<std::uint64_t>();
    }
    if (!entry[3].is_null()) {
      expectation.found = entry[3].get<std::int64_t>();
    }
    outcome.expectations.push_back(std::move(expectation));
  }
  return outcome;
}

}  // namespace sim
