// Reading parameters from a design note that names no quest variable.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "support/design_note.h"

namespace bench {
namespace {

constexpr char kNote[] = "min_time=500; max_time=2000; repeat=3; interval='250'; breakable=1; noflash=0";

void ParseParam(benchmark::State& state) {
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(ParseParamInt(kNote, "interval"));
  }
  const HeapCount before = CurrentHeap();
  benchmark::DoNotOptimize(ParseParamInt(kNote, "noflash"));
  state.counters["allocs"] = static_cast<double>(CurrentHeap().allocations - before.allocations);
}

BENCHMARK(ParseParam)->Name("ParseParamInt/no quest variable");

}  // namespace
}  // namespace bench
