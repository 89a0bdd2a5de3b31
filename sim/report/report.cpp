#include "sim/report/report.h"

#include <algorithm>
#include <iomanip>

#include "sim/catalog/game_nesting.h"
#include "sim/report/json_lines.h"
#include "sim/text/duration.h"

namespace sim {

namespace {

constexpr int kTimeWidth = 13;  // "34min 59.999s"
// Lines nested deeper than this are indented no further and show their depth.
constexpr std::int32_t kDeepestIndent = 20;

std::string Place(const std::string& file, SourcePos pos) {
  return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

// One event's line, indented by its depth up to kDeepestIndent, with its
// depth in brackets past that; a line break in its text (a debug line may
// hold one) continues on a line of its own, indented under it.
void PrintEvent(const TraceEvent& event, std::ostream& out) {
  const std::string indent(2 * static_cast<std::size_t>(std::min(event.depth, kDeepestIndent)), ' ');
  const std::string depth = event.depth > kDeepestIndent ? "[" + std::to_string(event.depth) + "] " : "";
  out << std::setw(kTimeWidth) << FormatDuration(event.t) << "  " << indent << depth;
  std::size_t begin = 0;
  for (std::size_t end = event.text.find('\n'); end != std::string::npos; end = event.text.find('\n', begin)) {
    out << event.text.substr(begin, end - begin) << '\n'
        << std::string(kTimeWidth + 2, ' ') << indent << std::string(depth.size() + 4, ' ');
    begin = end + 1;
  }
  out << event.text.substr(begin) << '\n';
}

// An expectation's line keeps to one line: a line break in a debug line it
// quotes is written "\n", as a level writes it.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    line += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return line;
}

// Where the relays of the run nested deeper than the game, by its estimate,
// lets them.
void PrintGameNesting(const RunResult& result, std::ostream& out) {
  if (result.deepestNesting <= kGameNestingEstimate) {
    return;
  }
  const TraceEvent& deepest = result.events.at(result.deepestEvent);
  out << "note: relays nested " << result.deepestNesting << " deep at " << FormatDuration(deepest.t) << ", from "
      << result.names.Label(result.events.at(result.deepestBegan).to) << " down to " << result.names.Label(deepest.to)
      << "; " << GameNestingWords() << '\n';
}

void PrintText(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  if (!options.quiet) {
    for (const TraceEvent& event : result.events) {
      PrintEvent(event, out);
    }
    out << '\n';
  } else {
    for (const std::string& fault : result.faults) {
      out << "problem: " << fault << '\n';
    }
  }
  PrintGameNesting(result, out);
  for (const ExpectationResult& expectation : result.expectations) {
    out << Place(file, expectation.pos) << (expectation.held ? ": held: " : ": FAILED: ") << OneLine(expectation.what)
        << "; " << OneLine(expectation.account) << '\n';
  }
  for (const memory_engine::TimerInfo& timer : result.pending) {
    out << PendingTimerText(result, timer) << '\n';
  }
  out << result.HeldCount() << " of " << result.expectations.size() << " expectations held";
  if (!result.faults.empty()) {
    out << "; " << result.faults.size() << " problems in the run";
  }
  if (result.stoppedAt) {
    out << "; the run stopped at " << FormatDuration(*result.stoppedAt) << ", before its end at "
        << FormatDuration(result.end) << '\n';
  } else {
    out << "; the run ended at " << FormatDuration(result.end) << '\n';
  }
}

void PrintJson(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  for (const std::string& line : JsonLines(file, result, !options.quiet)) {
    out << line << '\n';
  }
}

}  // namespace

void PrintReport(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  if (options.json) {
    PrintJson(file, result, options, out);
  } else {
    PrintText(file, result, options, out);
  }
}

}  // namespace sim
