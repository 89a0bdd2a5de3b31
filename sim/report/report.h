// How a run is shown: the trace as readable lines or as JSON lines, then the
// expectations' outcomes, the run's faults and the timers still pending.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/run/run_result.h"

namespace sim {

struct ReportOptions {
  bool json = false;
  bool quiet = false;  // only the expectations and faults
};

void PrintReport(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out);

// The lines `--json` prints (without `--quiet`): every event, one line per
// expectation, one per timer still pending, then the result; without their
// line ends.
std::vector<std::string> JsonLines(const std::string& file, const RunResult& result);

}  // namespace sim
