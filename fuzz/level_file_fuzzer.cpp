// Level files: any bytes are read, linted and, when they read without an
// error, run, and nothing crashes. Every diagnostic points inside the file
// (a column at most one past its line's last character), and the engine
// ends the run balanced: every reference given back, no block live, no
// misuse seen.
//
// Input: the bytes of a level file. The run is bounded in virtual time and
// in engine calls, so that one input stays fast whatever its timers do.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_failure.h"
#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/lint/lint.h"
#include "sim/report/report.h"
#include "sim/run/runner.h"
#include "sim/text/source_position.h"

namespace {

// Forty minutes reach TolvaneObjective's first roll; the calls are as many
// as a rich seed level makes, and a loop of timers then stops within a
// second of virtual time.
constexpr std::int64_t kLatestEnd = std::int64_t{40} * 60 * 1000;
constexpr std::size_t kEngineCalls = 20000;
// How a run that stopped itself is reported: a run-away timer, or the budget.
constexpr std::string_view kStopped = "the run stopped: ";

void RequireInside(std::string_view text, const sim::Diagnostics& diagnostics) {
  for (const sim::Diagnostic& diagnostic : diagnostics.All()) {
    if (!sim::IsInsideText(text, diagnostic.pos)) {
      FuzzFailure("a diagnostic points outside the file: " + sim::Format(diagnostic));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sim::Diagnostics diagnostics("level.toml");
  const auto level = sim::ReadLevel("level.toml", text, sim::ScriptNames(), diagnostics);
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  RequireInside(text, diagnostics);
  if (!level || diagnostics.HasErrors()) {
    return 0;
  }
  sim::RunOptions options;
  options.latestEnd = kLatestEnd;
  options.engineCalls = kEngineCalls;
  options.inspect = [](const memory_engine::Engine& engine, const sim::ObjectNames&) {
    const auto lines = engine.Imbalances().Lines(false);
    if (!lines.empty()) {
      FuzzFailure(lines.front() + " after the run");
    }
  };
  const sim::RunResult result = sim::RunLevel(*level, &ScriptModuleInit, options);
  for (const std::string& fault : result.faults) {
    if (fault.compare(0, kStopped.size(), kStopped) != 0) {
      FuzzFailure("the run found a fault: " + fault);
    }
  }
  // The reports are written too: names and texts of any level reach them.
  std::ostringstream out;
  sim::PrintReport("level.toml", result, sim::ReportOptions{false, false}, out);
  sim::PrintReport("level.toml", result, sim::ReportOptions{true, false}, out);
  return 0;
}
