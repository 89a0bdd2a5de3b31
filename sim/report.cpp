/*
 * Turns a finished run into its report, either as text for a reader or as one JSON object per
 * line. Both forms go through the result in the same order: the events, then the expectations,
 * then a closing summary. In JSON the expectations and the summary are dressed as trace events, so
 * that EventJson writes every line. The result is only read, and it must be complete, because the
 * summary counts over all of it.
 */
#include "sim/report.h"

#include <iomanip>

#include "sim/duration.h"

namespace sim {

namespace {

constexpr int kTimeWidth = 13;  // "34min 59.999s"

std::string Place(const std::string& file, SourcePos pos) {
  return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

std::size_t HeldCount(const RunResult& result) {
  std::size_t held = 0;
  for (const ExpectationResult& expectation : result.expectations) {
    held += expectation.held ? 1 : 0;
  }
  return held;
}

void PrintText(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  if (!options.quiet) {
    for (const TraceEvent& event : result.events) {
      // The width applies to the time alone, and a longer time is not cut but pushes its line to
      // the right. Each level of depth indents by two spaces, so depth 3 gives six. A depth must
      // not be negative, as the cast would make it a huge count.
      out << std::setw(kTimeWidth) << FormatDuration(event.t) << "  "
          << std::string(2 * static_cast<std::size_t>(event.depth), ' ') << event.text << '\n';
    }
    out << '\n';
  } else {
    // Without the trace, the faults are listed by themselves; otherwise the summary's count would
    // be the only sign of them.
    for (const std::string& fault : result.faults) {
      out << "problem: " << fault << '\n';
    }
  }
  for (const ExpectationResult& expectation : result.expectations) {
    out << Place(file, expectation.pos) << (expectation.held ? ": held: " : ": FAILED: ") << expectation.what << "; "
        << expectation.account << '\n';
  }
  out << HeldCount(result) << " of " << result.expectations.size() << " expectations held";
  if (!result.faults.empty()) {
    out << "; " << result.faults.size() << " problems in the run";
  }
  out << "; the run ended at " << FormatDuration(result.end) << '\n';
}

// The line carries the time the run ended, not the time the expectation was met or missed.
std::string ExpectationJson(const std::string& file, const RunResult& result, const ExpectationResult& expectation) {
  TraceEvent event;
  event.t = result.end;
  event.kind = "expect";
  event.name = expectation.what;
  event.more = {{"file", file},
                {"line", expectation.pos.line},
                {"column", expectation.pos.column},
                {"held", expectation.held},
                {"account", expectation.account}};
  // The key is written even without a window, as null, so a reader finds the same keys on every
  // expectation's line.
  event.more["window"] = expectation.window
                             ? nlohmann::ordered_json::array({expectation.window->from, expectation.window->to})
                             : nlohmann::ordered_json(nullptr);
  event.more["never"] = expectation.never;
  return EventJson(event, result.names);
}

std::string ResultJson(const RunResult& result) {
  TraceEvent summary;
  summary.t = result.end;
  summary.kind = "result";
  // The verdict is the result's own, not worked out from the counts beside it.
  summary.name = result.Passed() ? "passed" : "failed";
  summary.more = {
      {"expectations", result.expectations.size()}, {"held", HeldCount(result)}, {"problems", result.faults.size()}};
  return EventJson(summary, result.names);
}

void PrintJson(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  // Quiet leaves out the events only. The faults are not listed in this form, just counted under
  // "problems".
  if (!options.quiet) {
    for (const TraceEvent& event : result.events) {
      out << EventJson(event, result.names) << '\n';
    }
  }
  for (const ExpectationResult& expectation : result.expectations) {
    out << ExpectationJson(file, result, expectation) << '\n';
  }
  out << ResultJson(result) << '\n';
}

}  // namespace

void PrintReport(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  if (options.json) {
    PrintJson(file, result, options, out);
  } else {
    PrintText(file, result, options, out);
  }
}

// Gives the lines PrintJson writes when not quiet, in the same order but without the line ends.
std::vector<std::string> JsonLines(const std::string& file, const RunResult& result) {
  std::vector<std::string> lines;
  // The one extra is the summary: 10 events and 3 expectations make 14 lines.
  lines.reserve(result.events.size() + result.expectations.size() + 1);
  for (const TraceEvent& event : result.events) {
    lines.push_back(EventJson(event, result.names));
  }
  for (const ExpectationResult& expectation : result.expectations) {
    lines.push_back(ExpectationJson(file, result, expectation));
  }
  lines.push_back(ResultJson(result));
  return lines;
}

}  // namespace sim
