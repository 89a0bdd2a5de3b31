/*
 * Writes a run as JSON lines that all begin with the same fields, whether they tell of an event,
 * an expectation, a timer still pending or the final result. Each kind fills a Head and an object
 * of its own fields, and Line joins the two and turns them into text. JsonLines puts the kinds in
 * order, with the result last. The sentence about a pending timer is built apart from its JSON
 * line, which carries it as its text.
 */
#include "sim/report/json_lines.h"

#include <nlohmann/json.hpp>

#include "sim/text/duration.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using memory_engine::Value;
using nlohmann::ordered_json;

// A value as JSON: null, an integer, a number, a text or [x, y, z].
ordered_json ValueJson(const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    return *i;
  }
  if (const auto* f = std::get_if<float>(&value)) {
    // Widening is exact, so the digits show the float's real value: 0.1f comes out as about
    // 0.100000001. An infinity or NaN is written as null, since JSON has no number for it.
    return static_cast<double>(*f);
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    return *text;
  }
  if (const auto* v = std::get_if<memory_engine::Vector3>(&value)) {
    return ordered_json::array({static_cast<double>(v->x), static_cast<double>(v->y), static_cast<double>(v->z)});
  }
  return nullptr;
}

// The fields every line begins with, whatever its kind.
struct Head {
  // The functions below fill a Head by position, so a change in the order of fields must be made
  // there too. Swapping `from` and `to` would still compile, as both are ids.
  std::int64_t t = 0;
  std::int32_t depth = 0;
  std::string kind;
  ObjectId from = 0;
  ObjectId to = 0;
  std::string name;
  ordered_json data;
};

// One line: the head, the kind's own fields (an object), then the text.
std::string Line(const Head& head, const ordered_json& own, const std::string& text, const ObjectNames& names) {
  // An ordered_json keeps keys in the order they are first set, so the assignments below fix the
  // order of fields in the output.
  ordered_json line;
  line["t"] = head.t;
  line["depth"] = head.depth;
  line["kind"] = head.kind;
  // The name is "" both for the engine and for an id the level never named; the id beside it tells
  // them apart.
  line["from"] = names.NameOf(head.from);
  line["from_id"] = head.from;
  line["to"] = names.NameOf(head.to);
  line["to_id"] = head.to;
  line["name"] = head.name;
  line["data"] = head.data;
  // A field of the kind's own that shares a head field's name replaces its value, in the head's
  // place. A null `own` adds nothing.
  for (const auto& [key, value] : own.items()) {
    line[key] = value;
  }
  // Set after the kind's own fields, so this text wins over a "text" among them.
  line["text"] = text;
  // Texts from scripts and levels may hold any bytes; never fail on them.
  return line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string ExpectationJson(const std::string& file, const RunResult& result, const ExpectationResult& expectation) {
  ordered_json own = {{"file", file},
                      {"line", expectation.pos.line},
                      {"column", expectation.pos.column},
                      {"held", expectation.held},
                      {"account", expectation.account}};
  own["window"] = expectation.window ? ordered_json::array({expectation.window->from, expectation.window->to})
                                     : ordered_json(nullptr);
  own["never"] = expectation.never;
  // An expectation belongs to no object and has no value, hence the zero ids and the null data.
  return Line(Head{result.end, 0, "expect", 0, 0, expectation.what, nullptr}, own, "", result.names);
}

std::string PendingTimerJson(const RunResult& result, const memory_engine::TimerInfo& timer) {
  ordered_json own = {{"timer", timer.handle}, {"due", timer.due}, {"repeating", timer.repeating}};
  // "until" is given only when a longer run would let the timer fire. For a run that ended at
  // 5000, a timer due at 6500 gets it and one due at 5000 does not. The bounds must agree with
  // those in PendingTimerText, or the field and the sentence would contradict each other.
  if (timer.due <= kLatestTime && timer.due > result.end) {
    own["until"] = FormatDuration(timer.due);
  }
  return Line(Head{result.end, 0, "pending_timer", 0, timer.receiver, timer.name, ValueJson(timer.data)}, own,
              PendingTimerText(result, timer), result.names);
}

std::string ResultJson(const RunResult& result) {
  const ordered_json own = {{"expectations", result.expectations.size()},
                            {"held", result.HeldCount()},
                            {"problems", result.faults.size()},
                            {"pending", result.pending.size()}};
  return Line(Head{result.end, 0, "result", 0, 0, result.Passed() ? "passed" : "failed", nullptr}, own, "",
              result.names);
}

}  // namespace

std::string EventJson(const TraceEvent& event, const ObjectNames& names) {
  return Line(Head{event.t, event.depth, event.kind, event.from, event.to, event.name, ValueJson(event.data)},
              event.more, event.text, names);
}

std::string PendingTimerText(const RunResult& result, const memory_engine::TimerInfo& timer) {
  std::string text = "still pending at the end: timer #" + std::to_string(timer.handle) + " " + Quoted(timer.name) +
                     " for " + result.names.Label(timer.receiver) +
                     (timer.repeating ? ", repeating, next due at " : ", due at ") + FormatDuration(timer.due);
  // This test comes first because a timer due past the latest time may also be due after the end,
  // and would then be given an `until` that no run can reach. A timer due at or before the end
  // gets neither addition.
  if (timer.due > kLatestTime) {
    text += ", past the latest time a run reaches (" + FormatDuration(kLatestTime) + "), so it never fires";
  } else if (timer.due > result.end) {
    text += "; until = " + Quoted(FormatDuration(timer.due)) + " lets it fire";
  }
  return text;
}

std::vector<std::string> JsonLines(const std::string& file, const RunResult& result, bool withEvents) {
  std::vector<std::string> lines;
  // The parentheses keep the choice to the events alone. With 10 events, 3 expectations and 2
  // pending timers this reserves 16 lines, or 6 without events; the last one is the result.
  lines.reserve((withEvents ? result.events.size() : 0) + result.expectations.size() + result.pending.size() + 1);
  if (withEvents) {
    for (const TraceEvent& event : result.events) {
      lines.push_back(EventJson(event, result.names));
    }
  }
  for (const ExpectationResult& expectation : result.expectations) {
    lines.push_back(ExpectationJson(file, result, expectation));
  }
  for (const memory_engine::TimerInfo& timer : result.pending) {
    lines.push_back(PendingTimerJson(result, timer));
  }
  lines.push_back(ResultJson(result));
  return lines;
}

}  // namespace sim
