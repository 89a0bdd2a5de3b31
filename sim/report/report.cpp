#include "sim/report/report.h"

#include <iomanip>

#include "sim/report/json_lines.h"
#include "sim/text/duration.h"

namespace sim {

namespace {

constexpr int kTimeWidth = 13;  // "34min 59.999s"

std::string Place(const std::string& file, SourcePos pos) {
  return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

void PrintText(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out) {
  if (!options.quiet) {
    for (const TraceEvent& event : result.events) {
      out << std::setw(kTimeWidth) << FormatDuration(event.t) << "  "
          << std::string(2 * static_cast<std::size_t>(event.depth), ' ') << event.text << '\n';
    }
    out << '\n';
  } else {
    for (const std::string& fault : result.faults) {
      out << "problem: " << fault << '\n';
    }
  }
  for (const ExpectationResult& expectation : result.expectations) {
    out << Place(file, expectation.pos) << (expectation.held ? ": held: " : ": FAILED: ") << expectation.what << "; "
        << expectation.account << '\n';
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
