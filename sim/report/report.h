// How a run is shown: the trace as readable lines or as JSON lines, then the
// expectations' outcomes, the run's faults and the timers still pending.
#pragma once

#include <ostream>
#include <string>

#include "sim/run/run_result.h"

namespace sim {

struct ReportOptions {
  bool json = false;
  bool quiet = false;  // only the expectations and faults
};

void PrintReport(const std::string& file, const RunResult& result, const ReportOptions& options, std::ostream& out);

}  // namespace sim
