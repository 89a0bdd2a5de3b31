// A sweep's cost per run against the same run alone: the world built from
// the parsed level, the messages delivered, the expectations checked. Inside
// a sweep a run adds only what the report keeps of it; nothing is parsed or
// set up again. The vault, and a keep of 36 objects with all ten scripts.
#include <benchmark/benchmark.h>

#include <string>

#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/run/runner.h"
#include "sim/sweep/sweep_run.h"

namespace bench {
namespace {

sim::Level ReadLevelOrStop(const std::string& file, benchmark::State& state) {
  sim::Diagnostics diagnostics(file);
  auto level = sim::ReadLevelFile(file, sim::ScriptNames(), diagnostics);
  if (!level || diagnostics.HasErrors()) {
    state.SkipWithError(("cannot read " + file).c_str());
    return {};
  }
  return std::move(*level);
}

const char* const kLevels[] = {TOLVANE_SOURCE_DIR "/examples/vault.toml",
                               TOLVANE_SOURCE_DIR "/bench/levels/sweep_keep.toml"};

void RunAlone(benchmark::State& state) {
  const sim::Level level = ReadLevelOrStop(kLevels[state.range(0)], state);
  std::uint32_t seed = 0;
  while (state.KeepRunning()) {
    sim::RunOptions options;
    options.seed = seed++;
    benchmark::DoNotOptimize(sim::RunLevel(level, &ScriptModuleInit, options));
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void PerRun(benchmark::State& state) {
  const sim::Level level = ReadLevelOrStop(kLevels[state.range(0)], state);
  std::uint32_t seed = 0;
  std::vector<std::string> what;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(sim::RunSeeds(level, &ScriptModuleInit, seed++, 1, sim::kEngineCallsByDefault, what));
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(RunAlone)->Name("Sweep/RunAlone")->ArgName("level")->Arg(0)->Arg(1);
BENCHMARK(PerRun)->Name("Sweep/PerRun")->ArgName("level")->Arg(0)->Arg(1);

}  // namespace
}  // namespace bench
