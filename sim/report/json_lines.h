// The lines `run --json` prints, one JSON object each: every event of the
// trace, one line per expectation, one per timer still pending, then the
// result. Each begins with the fields t, depth, kind, from, from_id, to,
// to_id, name and data, has its kind's own after them and ends with text, the
// line a designer reads (sim/report/trace_lines.json describes every kind).
// The text report, the timeline page and the tests take them from here.
#pragma once

#include <string>
#include <vector>

#include "memory_engine/memory_engine.h"
#include "sim/level/object_names.h"
#include "sim/run/run_result.h"
#include "sim/run/trace.h"

namespace sim {

// The line of one event of the trace.
std::string EventJson(const TraceEvent& event, const ObjectNames& names);

// What the report says of a timer that had not fired when the run ended, with
// the `until` that lets it fire where a run can reach its moment: its line's
// text, and the text report's line.
std::string PendingTimerText(const RunResult& result, const memory_engine::TimerInfo& timer);

// Every line of the run in order, without line ends; without the events'
// lines for `--quiet`.
std::vector<std::string> JsonLines(const std::string& file, const RunResult& result, bool withEvents = true);

}  // namespace sim
